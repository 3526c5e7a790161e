// Per-frame timing for vort-capture --bench --timings: the renderer is finished after every frame
// so each time is that frame's own, draw calls and rasterising together.
#include "programs/vort-capture/timings.h"

#include "programs/vort-capture/out_file.h"
#include "programs/vort-capture/sections.h"

#include <GL/gl.h>
#include <chrono>
#include <cstdio>

static double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void startFrameTime(FrameTimes *times)
{
    times->started = steadySeconds();
}

void finishFrameTime(FrameTimes *times, double patterns)
{
    glFinish();
    times->rows.push_back(FrameTime{patterns, (steadySeconds() - times->started) * 1000.0});
}

std::string frameTimesCsv(const FrameTimes &times, double end)
{
    std::string csv = "patterns,ms,section\n";
    char row[128];
    for (const FrameTime &f : times.rows) {
        snprintf(row, sizeof row, "%.6f,%.3f,%s\n", f.patterns, f.ms,
                 captureSectionName(captureSectionOf(f.patterns), end).c_str());
        csv += row;
    }
    return csv;
}

bool writeFrameTimes(const FrameTimes &times, double end, std::string *error)
{
    return writeTextFile(times.path, frameTimesCsv(times, end), error);
}
