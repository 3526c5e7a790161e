// The gentle mode: a limiter on the finished window picture that keeps the flashes it lets through
// under the threshold, and the picture read-back it and vort-capture's flash report share.
// Relies on the analysis of flash_analysis.h, the picture rectangle of the render core and GL.
#pragma once

#include "flashes/flash_analysis.h"

#include <cstddef>
#include <vector>

// Nonzero when the show is watched with reduced flashing (--gentle, or VORT_GENTLE set): a field
// of the limiter's record, written only by vortChooseGentle.
extern const int &vortGentle;
// Sets vortGentle: on when asked for on the command line or when VORT_GENTLE is set (any value).
void vortChooseGentle(bool asked);

// The transitions the limiter lets through in any one second: below the analyser's warning, so
// what it shows passes at every rate, however long the show strobes.
constexpr int FLASH_GENTLE_TRANSITIONS = FLASH_WARNING_TRANSITIONS - 1;

// The window's picture (the letterboxed band) as BGRA rows, bottom row first.
struct FlashPixels {
    std::vector<unsigned char> bytes;
    int width = 0;
    int height = 0;
};
void vortReadPicture(FlashPixels *pixels);

// Runs the limiter over the frame in the back buffer, shown at `seconds` (of the clock the viewer
// watches): a frame that stays within the budget is left exactly as drawn; one that would make a
// transition too many is replaced by the mix of the previous output and the frame, in linear
// light, with as much of the frame as stays under the threshold.
void vortLimitFlashes(double seconds);

// ---- Internal ----------------------------------------------------------------------------------
// The limiter's own steps, declared for its tests.
// The largest share of the change from prev to next (0..1) that the analyser, in its present
// state, takes without counting more than FLASH_GENTLE_TRANSITIONS in a second.
float vortGentleShare(const FlashAnalyser &analyser, const FlashPicture &prev, const FlashPicture &next,
                      double seconds);
// prev + share (next - prev) per channel in linear light, for count four-byte pixels (the fourth
// byte is taken from next).
void vortMixPixels(const unsigned char *prev, const unsigned char *next, float share, size_t count,
                   unsigned char *out);
