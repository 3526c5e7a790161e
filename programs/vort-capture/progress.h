// The capture's progress on standard error: a bar redrawn in place on a terminal, one line with the
// time a long run will take, written once its first frames show the pace, and one summary line at
// the end (the only lines when standard error is not a terminal). Times to come are the frames'
// costs (programs/vort-capture/cost.h) at the pace of the frames done so far.
#pragma once

#include <string>
#include <vector>

struct Progress {
    long total = 0;              // frames to draw
    std::vector<double> costs;   // running totals of the frames' costs, total + 1 of them
    bool bar = false;            // standard error is a terminal
    double startSeconds = 0;     // steady-clock time of the first frame
    double lastDrawn = -1.0;     // when the bar was last drawn
    bool estimated = false;      // the time the run will take has been estimated
    double estimate = 0.0;       // that time, in seconds
    long estimatedAt = 0;        // the frames done when it was
    double estimatedAfter = 0;   // and the seconds they took
    double finishedSeconds = 0;  // the time the run took, once finished
    std::string shorter;         // the options that make this run shorter, for its line
};

// How long and how many of the first frames are watched before the whole run is estimated from
// their pace, and the shortest estimate worth a line.
constexpr double PROGRESS_ESTIMATE_AFTER = 5.0;
constexpr long PROGRESS_ESTIMATE_FRAMES = 10;
constexpr double PROGRESS_ESTIMATE_WORTH = 60.0;

// Seconds the frames after the first `done` will take, when those took `seconds`: their pace against
// `costs`, the running totals of every frame's cost (frame by frame alike when there are none);
// negative while no frame is done.
double secondsLeft(const std::vector<double> &costs, long done, long total, double seconds);

// The line that says all `total` frames take about `whole` seconds, judged after the first `done`,
// and how to make the run shorter (`shorter`: the options that apply to it).
std::string estimateLine(long done, long total, double whole, const std::string &shorter);

// A duration as people read it: "40 s", "42 min", "1 h 52 min".
std::string durationText(double seconds);

// The bar for `done` of `total` frames at music position `patterns`, `seconds` after the start,
// `left` seconds before the end (negative when not yet known).
std::string progressLine(long done, long total, double patterns, double seconds, double left);

// `costs`: running totals of the frames' costs (programs/vort-capture/cost.h), total + 1 of them.
void startProgress(Progress *progress, const std::vector<double> &costs, const std::string &shorter);
// At most ten redraws a second.
void showProgress(Progress *progress, long done, double patterns);
// Clears the bar and prints the summary.
void finishProgress(Progress *progress, long done, const std::string &what);
// Clears the bar, for a message of its own.
void clearProgress(const Progress *progress);
