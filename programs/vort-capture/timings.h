// Frame times of a benchmark run: how long each frame took to draw and finish, written as a CSV
// table (position in patterns, milliseconds, section) for scripts/plot-timings.sh.
#pragma once

#include <string>
#include <vector>

struct FrameTime {
    double patterns;
    double ms;
};

struct FrameTimes {
    std::string path;           // the CSV file, absolute
    double started = 0.0;       // steady-clock seconds when the frame being timed began
    std::vector<FrameTime> rows;
};

// Marks the start of a frame's drawing.
void startFrameTime(FrameTimes *times);
// Waits for the renderer to finish the frame and records it at its position.
void finishFrameTime(FrameTimes *times, double patterns);
// The table: a header line "patterns,ms,section", then one row per frame, sections named for a
// show ending at `end`.
std::string frameTimesCsv(const FrameTimes &times, double end);
// Writes the table to times.path; false with a message in error when it cannot.
bool writeFrameTimes(const FrameTimes &times, double end, std::string *error);
