// What a capture reports at its end: the benchmark's frames per second section by section, the
// figures of --stats, and the files it finishes.
#pragma once

#include "host/scale_control.h"
#include "show/sections.h"
#include "programs/vort-capture/progress.h"

#include <string>

// Frames per second of each show section while benchmarking: the renderer is finished at each
// section boundary, so every section is timed on its own. Warm-up frames belong to no section and
// count in no figure.
struct SectionTimes {
    int current = -1;
    double since = 0.0;
    long frames[SHOW_SECTION_COUNT] = {};
    double seconds[SHOW_SECTION_COUNT] = {};
    VortFrameStats scales[SHOW_SECTION_COUNT];  // the scales each section was drawn at
};

// Closes the running section's time; section -1 ends the last one.
void enterSection(SectionTimes *times, int section);

// The benchmark's lines; `scaled` adds each section's span of picture scales. Each section is named
// by the part of it the run drew (--from 0 --to 3 draws 0-3 of 0-12).
void printBench(const SectionTimes &times, double from, double to, double end, bool scaled);

// "vort-capture: estimated 15.6 s after 120 frames in 5.0 s, took 18.7 s\n", for --stats: how near
// the estimate came; nothing when none was made (a run that writes nothing, or one too short to judge).
std::string estimateCheck(const Progress &progress);
