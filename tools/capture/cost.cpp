// The show's cost table and a frame's cost from it.
#include "tools/capture/cost.h"

#include "tools/capture/sections.h"

// Measured with vort-capture on two cores with Mesa's software renderer, at 30 frames per second:
// each section's mean frame time over the whole show at 320x180 (--bench --timings), split into
// its fixed and per-pixel parts by a half pattern of each section drawn at 320x180 and at 960x540
// (6, 16, 23, 30 and 35, --fps 10 --preroll 1), and the warm-up frames' time from the summary of
// --at 7, 17, 24, 31 and 36 with --preroll 1. The machine was shared with other builds, which makes
// every figure slower by about half again, and the split between the parts is rough; only the
// sections' costs relative to each other matter.
const SectionCost captureSectionCosts[SHOW_SECTION_COUNT] = {
    {33.5, 500.0, 10.5},   // the opening: captions and two clips
    {88.5, 703.0, 26.3},   // the drop: the tank's fire and smoke, twelve clips
    {105.1, 797.0, 29.2},  // the break
    {65.7, 960.0, 27.5},   // the flashes
    {61.5, 269.0, 18.7},   // the finale
};

double frameCostMs(double patterns, bool kept, bool warmUpInFull, const FrameCostKind &kind)
{
    const SectionCost &cost = captureSectionCosts[captureSectionOf(patterns)];
    if (!kept && !warmUpInFull)
        return cost.warmUpMs;
    return cost.fixedMs + cost.megapixelMs * kind.megapixels + (kept ? kind.writeMs : 0.0);
}

std::vector<double> runningCosts(const std::vector<double> &frameCosts)
{
    std::vector<double> totals(frameCosts.size() + 1, 0.0);
    for (size_t k = 0; k < frameCosts.size(); k++)
        totals[k + 1] = totals[k] + frameCosts[k];
    return totals;
}
