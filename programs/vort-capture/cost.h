// What each frame of a capture costs, from what the show costs to draw pattern by pattern: the
// fire and smoke of the tank scene draw at about half the opening's pace, so a run's time is not
// its first frames' pace times its frames. Costs are in milliseconds of the machine the table was
// measured on; a run scales them by its own pace (programs/vort-capture/progress.h).
#pragma once

#include "show/sections.h"

#include <vector>

// The picture size the table was measured at, in megapixels (320x180).
constexpr double CAPTURE_COST_MEGAPIXELS = 320.0 * 180.0 / 1e6;
// A frame's mean cost in each pattern of the show at that size, 30 frames per second.
constexpr int CAPTURE_COST_PATTERNS = 37;
extern const double capturePatternMs[CAPTURE_COST_PATTERNS];

// How a section's frame cost splits: the share that does not depend on the picture's size (the
// fire and smoke, the clips' decoding, the draw calls; the rest grows with the pixels), and what a
// warm-up frame drawn into one-pixel viewports costs, as a share of a full frame at that size.
struct SectionCost {
    double fixedShare;
    double warmUpShare;
};
extern const SectionCost captureSectionCosts[SHOW_SECTION_COUNT];

// Writing a kept frame, per megapixel: compressing a PNG file, or reading it back for ffmpeg, which
// encodes it beside the drawing.
constexpr double CAPTURE_PNG_MEGAPIXEL_MS = 450.0;
constexpr double CAPTURE_VIDEO_MEGAPIXEL_MS = 300.0;

// How a run draws and writes its frames.
struct FrameCostKind {
    double megapixels;  // drawn per full frame: the picture's pixels times the picture scale squared
    double writeMs;     // per kept frame: its pixels times one of the writing costs above, 0 unwritten
};

// One frame at `patterns`: drawn in full and written when `kept`, else a warm-up frame, drawn in
// full only when `warmUpInFull`.
double frameCostMs(double patterns, bool kept, bool warmUpInFull, const FrameCostKind &kind);

// Running totals of a run's frame costs: element k is the cost of the first k frames, so the
// last is the whole run's.
std::vector<double> runningCosts(const std::vector<double> &frameCosts);
