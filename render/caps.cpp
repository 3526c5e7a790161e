// Placeholder capability check: only replaces the probe window by the final window.
#include "render/caps.h"

#include "app/errors.h"
#include "app/startup.h"
#include "app/window.h"

void vortCheckCaps()
{
    if (!vortReopenWindow(vortFullscreen, 16, vortAntiAlias ? "VORT (FSAA)" : "VORT", 0, 0, vortWndProc,
                          vortAntiAlias))
        vortFatal(vortAntiAlias ? "Multisample init failed!" : "window init failed");
}

void vortCheckFramebuffer() {}
