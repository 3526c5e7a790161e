// Startup steps 1-10 (ARCHITECTURE.md numbers them), the frame loop, and the run-state globals of
// the startup order. The show's own steps, 11-18, run in show/life_cycle.cpp on top of these.
#include "program/startup.h"

#include "app/errors.h"
#include "app/frame_stages.h"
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

// When the frame loop's last present ended; 0 before its first.
static double lastPresent = 0.0;

int vortFrameTurn(void (*drawFrame)())
{
    vortEnterStage(VORT_STAGE_EVENTS);
    if (vortPollEvent())
        return 0;
    vortEnterStage(VORT_STAGE_OTHER);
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
    // The timeline waits for the renderer here too, to tell that wait from the present's copy.
    vortEnterStage(VORT_STAGE_FINISH);
    if ((vortFrameScale.automatic && waits) || vortStageClock.on)
        glFinish();
    double drawn = vortSeconds();
    vortEnterStage(VORT_STAGE_PRESENT);
    vortSwap();
    double end = vortSeconds();
    vortEndStageFrame(scale);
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
