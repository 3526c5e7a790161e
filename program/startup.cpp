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
#include "render/render_target.h"
#include "render/screen_quads.h"
#include "shader/vertex_setup.h"
#include "texture/image_loading.h"

#include <GL/gl.h>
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
    // Every creation call of the loaders from here on draws one frame of the loading bar, key
    // presses in the windows go to the developer keys, and errors reach the window layer.
    vortLoadProgress = vortLoadingStep;
    vortSetKeyHandler(vortDeveloperKey);
    // A fatal error restores the display before its box, which the show's window owns.
    vortSetErrorWindow({vortCloseWindow, vortMessageBoxParent});
    if (!vortOpenWindow(vortFullscreen, VORT_WINDOW_DEPTH_BITS, VORT_WINDOW_TITLE, 0, 0, vortWndProc))
        vortFatal("Error occured while creating a window!");
    vortSizeScreenTextures();
    vortCheckScreenSize();
    vortCheckCaps();
    vortCheckFramebuffer();
    vortChooseDrawing(vortReferenceDrawing || getenv("VORT_REFERENCE"));
    vortCreateDefaultTextures();
    vortCgInit();
}

int vortFrameTurn(void (*drawFrame)())
{
    if (vortPollEvent())
        return 0;
    float scale = vortScaleRunScale(vortFrameScale);
    vortSetPictureScale(scale);
    double start = vortSeconds();
    drawFrame();
    // The frame's cost is its drawing until the renderer has finished it, and the present too
    // unless presenting waits for the display's refresh: a frame that fits may wait there.
    if (vortFrameScale.automatic)
        glFinish();
    double drawn = vortSeconds();
    vortSwap();
    double end = vortSeconds();
    vortScaleRunFrame(&vortFrameScale, (float)(((vortSwapWaits() ? drawn : end) - start) * 1000.0));
    vortCountFrame(&vortFrameStats, vortPictureScale, start, end);
    return 1;
}

void vortFrameLoop(void (*drawFrame)())
{
    while (vortQuit == 0)
        vortFrameTurn(drawFrame);
}
