// Startup steps 1-10 (ARCHITECTURE.md numbers them), the display opened from a command line, the
// frame loop, and the run-state globals of the startup order. The show's own steps, 11-18, run on
// top of these (show/life_cycle.cpp, and each program's life cycle).
#include "host/startup.h"

#include "app/errors.h"
#include "app/frame_stages.h"
#include "app/load_progress.h"
#include "app/run_state.h"
#include "app/run_tree.h"
#include "app/timer.h"
#include "app/window.h"
#include "host/frame_turn.h"
#include "host/keys.h"
#include "host/setup_dialog.h"
#include "render/caps.h"
#include "render/render_target.h"
#include "render/screen_quads.h"
#include "shader/vertex_setup.h"
#include "texture/image_loading.h"

#include <cstdlib>

VortScaleRun vortFrameScale;
VortFrameStats vortFrameStats;
int vortReferenceDrawing = 0;

void vortSetDefaults()
{
    vortDisplay.fullscreen = 1;
    vortDisplay.width = 1024;
    vortDisplay.height = 768;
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

void vortOpenDisplayAs(const VortDisplayRequest &request)
{
    vortSetDefaults();
    vortDisplay.fullscreen = 0;
    vortDisplay.antiAlias = request.antiAlias;
    vortSetAspect(vortAspectValue(request.aspect));
    vortReferenceDrawing = request.reference;
    if (request.headless)
        vortSetVirtualDisplay(request.width, request.height);
    else
        vortSetWindowedDisplay(request.width, request.height);
    vortOpenDisplay();
}

static void present()
{
    vortSwap();
}

int vortLoopTurn(void (*drawFrame)())
{
    vortEnterStage(VORT_STAGE_EVENTS);
    if (vortPollEvent())
        return 0;
    vortEnterStage(VORT_STAGE_OTHER);
    VortFrameSteps turn;
    turn.scale = &vortFrameScale;
    turn.stats = &vortFrameStats;
    turn.presentWaits = vortSwapWaits();
    turn.draw = drawFrame;
    turn.present = present;
    vortTakeFrameTurn(turn);
    return 1;
}

void vortFrameHold(const std::function<void()> &drawFrame, unsigned holdMs)
{
    double start = vortSeconds();
    bool decided = false;
    VortFrameSteps unseen;
    unseen.scale = &vortFrameScale;
    unseen.draw = drawFrame;
    while (vortFrameScale.automatic && vortQuit == 0 && !(decided && vortSeconds() - start >= holdMs / 1000.0)) {
        vortTakeFrameTurn(unseen);
        decided = decided || vortFrameScale.count == 0;
    }
    double leftMs = holdMs - (vortSeconds() - start) * 1000.0;
    if (leftMs > 0.0)
        vortSleep((unsigned)leftMs);
}

void vortFrameLoop(void (*drawFrame)())
{
    while (vortQuit == 0)
        vortLoopTurn(drawFrame);
}
