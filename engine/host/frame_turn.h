// One frame's turn, the same steps for the live show and the virtual clock: the picture scale the
// run's controller chose, the frame drawn into the back buffer, its cost fed back to the
// controller, the picture handed on and presented, the frame counted in the run's figures. The two
// programs differ only in what they hand it: what to draw (the clock's step or a chosen moment),
// what becomes of the picture (presented, or read back first) and whether the present waits.
#pragma once

#include "host/scale_control.h"

#include <functional>

struct VortFrameSteps {
    // Chooses the frame's picture scale and is fed the frame's cost.
    VortScaleRun *scale = nullptr;
    // The figures the frame is counted in; null when it is not counted.
    VortFrameStats *stats = nullptr;
    // The present waits for the display's refresh: a frame's cost is its drawing alone, finished
    // first when the scale is automatic. Otherwise (no refresh to wait for, or the headless
    // surface) it is the time from the last present to this one, which lets the next frame's work
    // start while the last one's pixels are still being filled.
    bool presentWaits = true;
    // Draws the frame into the back buffer.
    std::function<void()> draw;
    // Takes the drawn picture before it is presented (read back, measured); may be empty.
    std::function<void()> handOn;
    // Presents the picture; empty for frames that are never shown.
    std::function<void()> present;
};

// When a turn ran: the picture scale it drew at and the seconds (vortSeconds) it started and
// ended at, the present included.
struct VortTurnTimes {
    float scale = 1.0f;
    double start = 0.0;
    double end = 0.0;
};

VortTurnTimes vortTakeFrameTurn(const VortFrameSteps &turn);
