// The capture's progress on standard error: a bar redrawn in place on a terminal, and one summary
// line at the end (the only output when standard error is not a terminal).
#pragma once

#include <string>

struct Progress {
    long total = 0;           // frames to draw
    bool bar = false;         // standard error is a terminal
    double startSeconds = 0;  // steady-clock time of the first frame
    double lastDrawn = -1.0;  // when the bar was last drawn
};

// The bar for `done` of `total` frames at music position `patterns`, `seconds` after the start.
std::string progressLine(long done, long total, double patterns, double seconds);

void startProgress(Progress *progress, long total);
// At most ten redraws a second.
void showProgress(Progress *progress, long done, double patterns);
// Clears the bar and prints the summary.
void finishProgress(Progress *progress, long done, const std::string &what);
