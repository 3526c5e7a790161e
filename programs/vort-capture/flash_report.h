// vort-capture --flashes: every frame of the run measured for flashing as it is drawn, a CSV table
// of the verdicts, and the failing stretches in patterns and seconds.
#pragma once

#include "flashes/flash_analysis.h"

#include <string>
#include <vector>

// A run of consecutive failing frames, from the first to the last, in patterns and seconds.
struct FlashStretch {
    double fromPatterns, toPatterns;
    double fromSeconds, toSeconds;
    FlashVerdict worst;
    int most;  // transitions in a second at most
};

struct FlashReport {
    std::string path;            // the CSV file, absolute
    double frameSeconds = 0.0;   // one frame's time: what a failing frame adds to the failing time
    FlashAnalyser analyser;
    std::string csv;
    long frames = 0;
    long failing = 0;
    long warnings = 0;
    int most = 0;                // transitions in a second at most, over the run
    double mostAt = 0.0;         // where, in patterns
    std::vector<FlashStretch> stretches;
    bool inStretch = false;
};

// Starts the table; frames come at fps frames a second of show time.
void startFlashReport(FlashReport *report, const std::string &path, double fps);
// Measures the frame just drawn, shown at `seconds`: preroll frames (kept false) feed the analyser
// and are left out of the table and the totals.
void reportFlashFrame(FlashReport *report, const FlashPicture &picture, double patterns, double seconds, bool kept);
// The totals and the failing stretches, as printed at the end of the run.
std::string flashSummary(const FlashReport &report);
// Writes the table; false with the reason in error.
bool writeFlashReport(const FlashReport &report, std::string *error);
