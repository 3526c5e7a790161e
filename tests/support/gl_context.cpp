// Test GL context through the engine's window layer, on a virtual display.
#include "tests/support/gl_context.h"

#include "app/window.h"
#include "host/startup.h"
#include "render/caps.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

// The context is the one that is current, not one opened earlier: a test that closes the final
// window (as a viewer's close does) leaves none, and the tests after it in the same program get a
// new one.
void openTestContext(int width, int height, int antiAlias)
{
    if (SDL_GL_GetCurrentContext())
        return;
    vortSetVirtualDisplay(width, height);
    vortSetDefaults();
    vortDisplay.fullscreen = 0;
    vortDisplay.antiAlias = antiAlias;
    vortOpenDisplay();
}

Pixel readPixel(int x, int y)
{
    unsigned char p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Pixel{p[0], p[1], p[2], p[3]};
}
