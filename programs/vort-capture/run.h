// A capture's run: the plan made once the music's length is known, every frame drawn in order,
// read back and handed to its output, and the files finished at the end.
#pragma once

#include "host/scale_control.h"
#include "programs/vort-capture/flash_report.h"
#include "programs/vort-capture/options.h"
#include "programs/vort-capture/parts.h"
#include "programs/vort-capture/plan.h"
#include "programs/vort-capture/progress.h"
#include "programs/vort-capture/readback.h"
#include "programs/vort-capture/report.h"
#include "programs/vort-capture/sheet.h"
#include "programs/vort-capture/timings.h"
#include "programs/vort-capture/warm_up.h"

#include <string>
#include <utility>
#include <vector>

// What a capture will do: the stretch, every frame to draw and where the kept ones go.
struct CapturePlan {
    double end = 0.0;  // the music's end, in patterns
    double from = 0.0, to = 0.0;
    std::vector<Frame> frames;
    std::vector<std::pair<std::string, std::string>> copies;  // pictures copied once written (from, to)
    long kept = 0;
    long resumed = 0;  // frames of an interrupted recording kept as they were
    bool sheeting = false;
    bool writing = false;  // frames are read back: PNG files, a video or the sheet
    ContactSheet sheet;
    bool inParts = false;  // an exact video, written as segments (recordsInParts)
    PartsWriter parts;
};

// What a run measured and how far it got.
struct CaptureRun {
    Readback readback;
    Progress progress;
    SectionTimes sections;
    FrameTimes times;
    VortScaleRun scale;
    VortFrameStats stats;
    FlashReport flashes;  // with --flashes: every frame measured
    WarmUp warmUp;
    long drawn = 0, read = 0;
    bool flowing = true;  // every frame read back was taken by its receiver
};

// The status of a run whose flash report has a failing frame.
constexpr int CAPTURE_FLASHES_FAIL = 3;

// The music's end and the stretch, checked against it: a moment outside the music ends the run.
void planStretch(const CaptureOptions &options, CapturePlan *plan);
// Checks the moments against the music, creates the output folder or video, lays out the sheet
// and lists the frames; a moment outside the music or an output that cannot be made ends the run.
void planCapture(CaptureOptions *options, CapturePlan *plan);
// The whole run's frames of the stretch and what each costs (running totals, as cutByCost takes
// them), for --list-segments.
void stretchCosts(const CaptureOptions &options, const CapturePlan &plan, std::vector<double> *warmUp,
                  std::vector<double> *kept);
// Draws the plan's frames in order, until the last or a receiver that takes no more; a signal
// ends the process here, keeping what was finished.
void runCapture(const CaptureOptions &options, CapturePlan *plan, CaptureRun *run);
// Finishes the files the run wrote, the progress line and the figures, and closes the engine.
void reportCapture(const CaptureOptions &options, CapturePlan *plan, CaptureRun *run);
