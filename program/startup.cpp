// Startup steps 1-10 (ARCHITECTURE.md numbers them), the frame loop, and the run-state globals of
// the startup order. The show's own steps, 11-18, run in show/life_cycle.cpp on top of these.
#include "program/startup.h"

#include "app/errors.h"
#include "app/load_progress.h"
#include "app/run_state.h"
#include "app/run_tree.h"
#include "app/timer.h"
#include "app/window.h"
#include "program/keys.h"
#include "program/setup_dialog.h"
#include "render/caps.h"
#include "render/picture_scale.h"
#include "render/screen_quads.h"
#include "shader/vertex_setup.h"
#include "texture/image_loading.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cstdlib>

VortScaleRun vortFrameScale;
VortFrameStats vortFrameStats;
int vortLoop = 0;
int vortReferenceDrawing = 0;

void vortSetDefaults()
{
    vortFullscreen = 1;
    vortScreenWidth = 1024;
    vortScreenHeight = 768;
}

void vortInit()
{
    vortSetDefaults();
    if (vortRunSetupDialog() != 1)
        exit(0);
    vortOpenDisplay();
}

void vortOpenDisplay()
{
    // Every creation call of the loaders from here on draws one frame of the loading bar, and key
    // presses in the windows go to the developer keys.
    vortLoadProgress = vortLoadingStep;
    vortSetKeyHandler(vortDeveloperKey);
    if (!vortOpenWindow(vortFullscreen, 16, "VORT", 0, 0, vortWndProc))
        vortFatal("Error occured while creating a window!");
    vortSizeScreenTextures();
    vortCheckScreenSize();
    vortCheckCaps();
    vortCheckFramebuffer();
    vortChooseDrawing(vortReferenceDrawing || getenv("VORT_REFERENCE"));
    vortCreateDefaultTextures();
    vortCgInit();
}

// When the frame loop's last present ended; 0 before its first.
static double lastPresent = 0.0;

int vortFrameTurn(void (*drawFrame)())
{
    SDL_Event event;
    if (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            vortQuit += 1;
        vortDispatchEvent(&event);
        return 0;
    }
    float scale = vortScaleRunScale(vortFrameScale);
    vortSetPictureScale(scale);
    double start = vortSeconds();
    drawFrame();
    // When presenting waits for the display's refresh, a frame that fits may wait there: its cost
    // is its drawing until the renderer has finished it. Otherwise presenting takes the finished
    // picture, so the time from the last frame's present to this one's is the whole cost of a
    // turn, without draining the renderer in between: the next frame's work can start while the
    // last one's pixels are still being filled.
    bool waits = vortSwapWaits();
    if (vortFrameScale.automatic && waits)
        glFinish();
    double drawn = vortSeconds();
    vortSwap();
    double end = vortSeconds();
    double since = lastPresent > 0.0 ? lastPresent : start;
    lastPresent = end;
    vortScaleRunFrame(&vortFrameScale, (float)((waits ? drawn - start : end - since) * 1000.0));
    vortCountFrame(&vortFrameStats, vortPictureScale, start, end);
    return 1;
}

void vortFrameHold(void (*drawFrame)(), unsigned holdMs)
{
    double start = vortSeconds();
    bool decided = false;
    while (vortFrameScale.automatic && vortQuit == 0 && !(decided && vortSeconds() - start >= holdMs / 1000.0)) {
        vortSetPictureScale(vortScaleRunScale(vortFrameScale));
        double begun = vortSeconds();
        drawFrame();
        glFinish();
        vortScaleRunFrame(&vortFrameScale, (float)((vortSeconds() - begun) * 1000.0));
        decided = decided || vortFrameScale.count == 0;
    }
    double leftMs = holdMs - (vortSeconds() - start) * 1000.0;
    if (leftMs > 0.0)
        vortSleep((unsigned)leftMs);
}

void vortFrameLoop(void (*drawFrame)())
{
    while (vortQuit == 0)
        vortFrameTurn(drawFrame);
}
