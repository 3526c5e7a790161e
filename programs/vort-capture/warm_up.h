// The warm-up frames of a capture, drawn for what they leave to the frames after them (particles,
// the shared generator, the clips' pictures) and never seen: drawn into one-pixel viewports unless
// something looks at their pictures, and timed apart from the kept frames.
#pragma once

#include "programs/vort-capture/options.h"

#include <string>

struct WarmUp {
    long frames = 0;
    double seconds = 0.0;
    double since = -1.0;  // when the running stretch of warm-up frames began, -1 outside one
};

// Whether warm-up frames are drawn in full: asked for, or looked at by the flash measure or the
// gentle limiter, which see every picture.
bool warmUpInFull(const CaptureOptions &options);

// Called before each frame: opens or closes a stretch of warm-up frames, taking their time between
// finishes of the renderer, and sets the viewports for the frame.
void enterWarmUp(const CaptureOptions &options, bool warmUp, WarmUp *warm);

// "; drawn, not written: 87 frames in 12.1 s (28 %)", the warm-up's share of a run of `seconds`;
// nothing when there was none.
std::string warmUpShare(const WarmUp &warm, double seconds);

// "1 frame", "2 frames".
std::string frameCount(long n);

double steadySeconds();
