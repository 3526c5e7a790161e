// The show's cost tables and a frame's cost from them.
#include "programs/vort-capture/cost.h"

#include "programs/vort-capture/sections.h"

#include <algorithm>

// Measured with vort-capture on two cores with Mesa's software renderer, shared with other builds
// (which made every figure slower by about half again; only the figures relative to each other
// matter). The patterns: the mean of each pattern's rows of `--bench --mode 320x180 --timings`
// over the whole show.
const double capturePatternMs[CAPTURE_COST_PATTERNS] = {
    63,  56,  66,  65,  61,  70,  71,  66,  62,  52, 47, 70,  // the opening
    158, 156, 147, 98,  103, 115, 94,  158, 154,              // the drop: the fire starts
    168, 172, 155, 138, 116,                                  // the break
    137, 110, 102, 131, 121, 116, 110, 143,                   // the flashes
    92,  88,  59,                                             // the finale
};

// The shares: half a pattern of each section (from 6, 16, 23, 30 and 35, --fps 10 --preroll 1)
// drawn at 320x180 and at 960x540, a frame's cost taken as a fixed part plus a part per pixel; the
// warm-up frames' time from the summary of --at 7, 17, 24, 31 and 36 with --preroll 1 at 320x180,
// against the section's mean frame.
const SectionCost captureSectionCosts[SHOW_SECTION_COUNT] = {
    {0.54, 0.17},  // the opening: captions and two clips
    {0.69, 0.20},  // the drop: the tank's fire and smoke, twelve clips
    {0.70, 0.19},  // the break
    {0.54, 0.23},  // the flashes
    {0.80, 0.24},  // the finale
};

double frameCostMs(double patterns, bool kept, bool warmUpInFull, const FrameCostKind &kind)
{
    double ms = capturePatternMs[std::clamp((int)patterns, 0, CAPTURE_COST_PATTERNS - 1)];
    const SectionCost &split = captureSectionCosts[captureSectionOf(patterns)];
    if (!kept && !warmUpInFull)
        return ms * split.warmUpShare;
    double pixels = kind.megapixels / CAPTURE_COST_MEGAPIXELS;
    return ms * (split.fixedShare + (1.0 - split.fixedShare) * pixels) + (kept ? kind.writeMs : 0.0);
}

std::vector<double> runningCosts(const std::vector<double> &frameCosts)
{
    std::vector<double> totals(frameCosts.size() + 1, 0.0);
    for (size_t k = 0; k < frameCosts.size(); k++)
        totals[k + 1] = totals[k] + frameCosts[k];
    return totals;
}
