// The capture's progress on standard error: a bar redrawn in place on a terminal, one line with the
// time a long run will take, written once its first frames show the pace, and one summary line at
// the end (the only lines when standard error is not a terminal).
#pragma once

#include <string>

struct Progress {
    long total = 0;           // frames to draw
    bool bar = false;         // standard error is a terminal
    double startSeconds = 0;  // steady-clock time of the first frame
    double lastDrawn = -1.0;  // when the bar was last drawn
    bool estimated = false;   // the line with the time the run will take has been written
    std::string shorter;      // the options that make this run shorter, for that line
};

// How long and how many of the first frames are watched before the whole run is estimated from
// their pace, and the shortest estimate worth a line.
constexpr double PROGRESS_ESTIMATE_AFTER = 5.0;
constexpr long PROGRESS_ESTIMATE_FRAMES = 10;
constexpr double PROGRESS_ESTIMATE_WORTH = 60.0;

// The line that says how long all `total` frames take at the pace of the first `done`, drawn in
// `seconds`, and how to make the run shorter (`shorter`: the options that apply to it).
std::string estimateLine(long done, long total, double seconds, const std::string &shorter);

// A duration as people read it: "40 s", "42 min", "1 h 52 min".
std::string durationText(double seconds);

// The bar for `done` of `total` frames at music position `patterns`, `seconds` after the start.
std::string progressLine(long done, long total, double patterns, double seconds);

void startProgress(Progress *progress, long total, const std::string &shorter);
// At most ten redraws a second.
void showProgress(Progress *progress, long done, double patterns);
// Clears the bar and prints the summary.
void finishProgress(Progress *progress, long done, const std::string &what);
// Clears the bar, for a message of its own.
void clearProgress(const Progress *progress);
