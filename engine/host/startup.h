// The top of the engine: the startup order up to a display ready to draw (steps 1-10 of
// ARCHITECTURE.md), the frame loop and the run-state globals of the startup order. The display
// state it sets up lives in app/display.h, included here for the callers of both.
#pragma once

#include "app/display.h"

#include "app/run_state.h"
#include "host/mode_options.h"
#include "host/scale_control.h"

#include <functional>

// 1 asks for the reference drawing path, which copies every render target from the back buffer
// and draws each screen pass on its own (vort-capture --reference); so does the environment
// variable VORT_REFERENCE. Otherwise the fast path is taken where the adapter can draw into
// textures.
extern int vortReferenceDrawing;

// Startup step 1 (ARCHITECTURE.md): full screen, 1024 x 768.
void vortSetDefaults();
// Startup steps 1-10: defaults, setup dialog (anything but Run ends the process), display.
void vortInit();
// Startup steps 3-9: probe window, render-texture sizes and the check that GL can draw them,
// capability and framebuffer checks, the drawing path, default textures, vertex-program set-up.
void vortOpenDisplay();

// A display opened from a program's command line rather than the dialog: never full screen, of
// width x height, in a visible window (the author's preview) or headless (a virtual display).
struct VortDisplayRequest {
    int width = 0;
    int height = 0;
    bool headless = false;
    bool antiAlias = false;
    int aspect = VORT_ASPECT_WIDE;  // as mode_options.h numbers the aspects
    bool reference = false;         // the reference drawing path (vortReferenceDrawing)
};
// Startup steps 1 and 3-9 for such a display: the defaults, the request, then vortOpenDisplay.
void vortOpenDisplayAs(const VortDisplayRequest &request);

// The frame loop's picture scale (automatic at 30 frames a second unless the options say
// otherwise) and the figures of its frames, for --stats.
extern VortScaleRun vortFrameScale;
extern VortFrameStats vortFrameStats;

// The hold of holdMs between loading and the first frame. Under the automatic scale it draws
// frames with drawFrame into the back buffer and never presents them (the viewer goes on seeing
// the picture the loading left), counting their cost towards vortFrameScale, so the first frame
// shown is already at the scale the machine needs. It goes on past holdMs until the controller
// has decided once, which a machine that draws fewer than VORT_SCALE_MIN_WINDOW frames in the hold
// needs. With a fixed scale it only waits.
void vortFrameHold(const std::function<void()> &drawFrame, unsigned holdMs);
// Turns until vortQuit is nonzero.
void vortFrameLoop(void (*drawFrame)());

// ---- Internal ----------------------------------------------------------------------------------
// The frame loop's single turn, declared for its tests: handles exactly one pending event, or,
// when there is none, takes the frame turn (host/frame_turn.h) with vortFrameScale and
// vortFrameStats, presenting to the screen. Returns 1 when a frame was drawn.
int vortLoopTurn(void (*drawFrame)());
