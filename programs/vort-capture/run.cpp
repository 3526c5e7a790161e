// Planning and running a capture: the frames drawn in order on the virtual clock, the kept ones
// read back into PNG files, a video or the sheet, and the files finished at the end.
#include "programs/vort-capture/run.h"

#include "app/timer.h"
#include "app/window.h"
#include "audio/music.h"
#include "flashes/flash_limiter.h"
#include "host/frame_turn.h"
#include "render/screen_quads.h"
#include "show/director.h"
#include "programs/vort-capture/cost.h"
#include "programs/vort-capture/engine.h"
#include "programs/vort-capture/join.h"
#include "programs/vort-capture/out_file.h"
#include "programs/common/png_writer.h"
#include "programs/vort-capture/sections.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>

// Refuses moments and ranges the music does not reach. The clock counts whole milliseconds, so a
// moment within one of the end (--to 37 for a track that ends a fraction of a millisecond earlier)
// is the end.
static void checkRange(const CaptureOptions &options, double from, double to, double end)
{
    char text[200];
    end += captureMsToPatterns(1.0);
    for (double t : options.at)
        if (t > end) {
            snprintf(text, sizeof text, "--at %g is outside the music, which ends at %.3f patterns", t, end);
            refuseCapture(text);
        }
    if (options.range && (from >= end || to > end)) {
        // A lone --from is named as it was given.
        char given[80];
        int n = snprintf(given, sizeof given, "--from %g", from);
        if (options.toGiven)
            snprintf(given + n, sizeof given - n, " --to %g", to);
        snprintf(text, sizeof text, "%s is outside the music, which ends at %.3f patterns", given, end);
        refuseCapture(text);
    }
}

// The sound of the kept frames: from the sample at the stretch's start, one frame's worth per frame.
static void startVideoOutput(const CaptureOptions &options, double from, long keptFrames)
{
    int perFrame = samplesPerFrame(options.fps);
    VideoSettings settings{options.width, options.height, perFrame, options.crf};
    int64_t start = std::llround(capturePatternsToMs(from) * CAPTURE_SAMPLE_RATE / 1000.0);
    std::string error;
    if (!startVideo(&captureVideo, settings, musicSamples(start, keptFrames, perFrame), &error))
        failCapture(error);
}

// An exact video's segments: those to draw, and the frames of those already drawn left unkept.
static void planVideoParts(const CaptureOptions &options, CapturePlan *plan)
{
    GridStretch stretch = gridStretch(plan->from, plan->to, options.fps);
    std::string error;
    if (!planParts(options, stretch.first, stretch.last - stretch.first, &plan->parts, &error))
        failCapture(error);
    skipFinishedParts(plan->parts, stretch.first, &plan->frames);
    for (const FrameSpan &d : plan->parts.done)
        plan->resumed += d.last - d.first + 1;
}

// Lays out the sheet of [from, to) and starts it empty; a stretch holding no thumbnail is refused.
static void startSheetCapture(ContactSheet *sheet, const CaptureOptions &options, double from, double to)
{
    SheetLayout layout = layoutSheet(from, to, options.every, options.width, options.height);
    if (layout.moments.empty()) {
        char text[200];
        snprintf(text, sizeof text, "no multiple of --every %g lies in %g-%g, so the sheet would be empty",
                 options.every, from, to);
        failCapture(text);
    }
    startSheet(sheet, layout, options.width, options.height, options.sheetPath, sheetTitle(options, from, to));
}

// The frames of the plan's kind.
static void listFrames(const CaptureOptions &options, CapturePlan *plan)
{
    if (plan->sheeting) {
        plan->frames = planSheetFrames(options, plan->sheet.layout.moments);
    } else if (options.exact) {
        ExactPlan exact = planExactFrames(options, plan->from, plan->to);
        plan->frames = exact.frames;
        plan->copies = exact.copies;
    } else {
        plan->frames = planFrames(options, plan->from, plan->to);
    }
}

// An interrupted recording into a folder goes on: its whole pictures stay and their frames only
// warm the show up; nothing is drawn after the last picture missing.
static void keepWholePictures(const CaptureOptions &options, CapturePlan *plan)
{
    for (Frame &f : plan->frames)
        if (f.kept && isWholePng(f.path.c_str(), options.width, options.height))
            f.kept = false, plan->resumed++;
    while (!plan->frames.empty() && !plan->frames.back().kept)
        plan->frames.pop_back();
}

void planStretch(const CaptureOptions &options, CapturePlan *plan)
{
    plan->end = musicEnd();
    plan->from = options.range ? options.from : 0.0;
    plan->to = options.toGiven ? options.to : plan->end;
    checkRange(options, plan->from, plan->to, plan->end);
}

void planCapture(CaptureOptions *options, CapturePlan *plan)
{
    planStretch(*options, plan);
    std::string reason;
    if (!options->outDir.empty() && !makeOutFolder(&options->outDir, &reason))
        failCapture("cannot create the folder " + options->outDir + ": " + reason, 2);
    plan->sheeting = !options->sheetPath.empty();
    if (plan->sheeting)
        startSheetCapture(&plan->sheet, *options, plan->from, plan->to);
    listFrames(*options, plan);
    if (options->resume && !options->outDir.empty())
        keepWholePictures(*options, plan);
    plan->inParts = recordsInParts(*options);
    if (plan->inParts)
        planVideoParts(*options, plan);
    for (const Frame &f : plan->frames)
        plan->kept += f.kept;
    plan->writing = !options->outDir.empty() || !options->outVideo.empty() || plan->sheeting;
    if (!options->outVideo.empty() && !plan->inParts)
        startVideoOutput(*options, plan->from, plan->kept);
}

void stretchCosts(const CaptureOptions &options, const CapturePlan &plan, std::vector<double> *warmUp,
                  std::vector<double> *kept)
{
    GridStretch stretch = gridStretch(plan.from, plan.to, options.fps);
    double megapixels = options.width * (double)options.height / 1e6;
    double scale = vortScaleRunScale(options.scale);
    FrameCostKind kind{megapixels * scale * scale, megapixels * CAPTURE_VIDEO_MEGAPIXEL_MS};
    std::vector<double> warm, drawn;
    for (long n = 0; n < stretch.last; n++) {
        double patterns = gridPatterns(n, options.fps);
        warm.push_back(frameCostMs(patterns, false, warmUpInFull(options), kind));
        if (n >= stretch.first)
            drawn.push_back(frameCostMs(patterns, true, false, kind));
    }
    std::vector<double> all = runningCosts(warm);
    warmUp->assign(all.begin() + stretch.first, all.end());
    *kept = runningCosts(drawn);
}

// The receiver of read-back frames for the chosen output.
static FrameReceiver frameReceiver(const CaptureOptions &options, CapturePlan *plan)
{
    if (plan->inParts)
        return partsReceiver(&plan->parts);
    if (!options.outVideo.empty()) {
        size_t bytes = (size_t)options.width * options.height * 4;
        return [bytes](const unsigned char *rows, const std::string &) {
            return writeVideoFrame(&captureVideo, rows, bytes);
        };
    }
    int w = options.width, h = options.height;
    return [w, h](const unsigned char *rows, const std::string &path) {
        if (!writePngBottomUp(path.c_str(), w, h, rows))
            failCapture("cannot write " + path);
        return true;
    };
}

// Ends a run that a signal stopped: what was finished stays, and the status says which signal.
[[noreturn]] static void endInterrupted(const CaptureOptions &options, const CapturePlan &plan, const CaptureRun &run)
{
    clearProgress(&run.progress);
    abandonVideo(&captureSegmentVideo);
    std::string what;
    if (plan.inParts && options.segmentGiven)
        what = "the segment was not finished";
    else if (plan.inParts)
        what = std::to_string(plan.parts.finished + (int)plan.parts.done.size()) + " finished segments are kept in " +
               plan.parts.folder + "; the same command with --resume goes on from there";
    else if (!options.outVideo.empty())
        what = "nothing was written to " + captureVideo.finalPath;
    else if (!options.outDir.empty())
        what = frameCount(run.read) + " written to " + options.outDir +
               " are kept; the same command with --resume draws the rest";
    else
        what = "after " + std::to_string(run.drawn) + " of " + frameCount((long)plan.frames.size());
    failCapture("interrupted; " + what, 128 + captureInterruption);
}

static void drawFrame(const Frame &frame, bool spectrum)
{
    placeMusic(frame.patterns);
    drawShowFrame();
    if (spectrum) {
        vortSpectrumUpdate();
        // Nine decimals show the float position exactly enough to tell a moment from the one before.
        printf("%.9f,%.6f,%.6f,%.6f,%.6f\n", vortMusicTime(), vortSpectrum[0], vortSpectrum[1], vortSpectrum[2],
               vortSpectrum[3]);
    }
}

// The frame just drawn, as the viewer would see it, into the flash report: measured at the time
// the clock shows for it, as the gentle limiter measures it.
static void measureFlashes(FlashReport *report, const Frame &frame)
{
    static FlashPixels pixels;
    static FlashPicture picture;
    vortReadPicture(&pixels);
    vortMakeFlashPicture(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4, FLASH_BGRA, &picture);
    reportFlashFrame(report, picture, frame.patterns, vortTicks() / 1000.0, frame.kept);
}

// Presenting a window submits its frame; the headless surface's present does not, and without the
// flush the renderer would fold the frames it was never asked to finish into one.
static void presentAndSubmit()
{
    vortSwap();
    glFlush();
}

// One frame of the plan: timed when benchmarking, drawn, read back when kept and written, presented.
// Nothing but the frames is drawn between presents, so the time from one present to the next is a
// frame's cost.
static void runFrame(const CaptureOptions &options, const CapturePlan &plan, const Frame &frame, CaptureRun *run)
{
    bool timing = !run->times.path.empty();
    enterWarmUp(options, !frame.kept, &run->warmUp);
    if (options.bench) {
        enterSection(&run->sections, frame.kept ? captureSectionOf(frame.patterns) : -1);
        if (frame.kept)
            run->sections.frames[run->sections.current]++;
    }
    if (timing && frame.kept)
        startFrameTime(&run->times);
    VortFrameSteps turn;
    turn.scale = &run->scale;
    turn.stats = frame.kept ? &run->stats : nullptr;
    // The headless present waits for no refresh: the automatic scale goes by the time from one
    // present to the next, as in a window that does not wait, without draining the renderer.
    turn.presentWaits = false;
    turn.draw = [&] { drawFrame(frame, options.spectrum); };
    turn.handOn = [&] {
        if (timing && frame.kept)
            finishFrameTime(&run->times, frame.patterns);
        if (!run->flashes.path.empty())
            measureFlashes(&run->flashes, frame);
        if (plan.writing && frame.kept) {
            run->flowing = readFrame(&run->readback, frame.path);
            run->read++;
        }
    };
    turn.present = presentAndSubmit;
    VortTurnTimes times = vortTakeFrameTurn(turn);
    if (options.bench && frame.kept)
        vortCountFrame(&run->sections.scales[run->sections.current], times.scale, times.start, times.start);
    run->drawn++;
    if (plan.writing)
        showProgress(&run->progress, run->drawn, frame.patterns);
}

// The options that make this kind of run shorter, for the line that says how long it takes.
static std::string shorterRun(const CaptureOptions &options, const CapturePlan &plan)
{
    if (plan.sheeting)
        return "a larger --every, a lower --fps or a stretch with --from/--to";
    if (options.exact)
        return "a smaller --mode, a lower --fps or an earlier stretch (--exact warms up from the start)";
    if (!options.at.empty())
        return "fewer moments, a smaller --mode or a shorter --preroll";
    return "a lower --fps, a smaller --mode, a shorter stretch with --from/--to or a shorter --preroll";
}

// What each frame of the plan costs, as running totals: drawn at the run's size and picture scale
// (one that follows the frame times at the scale it starts at), written as its output asks.
static std::vector<double> planCosts(const CaptureOptions &options, const CapturePlan &plan)
{
    double scale = vortScaleRunScale(options.scale);
    double megapixels = options.width * (double)options.height / 1e6;
    double writeMs = !options.outVideo.empty() ? CAPTURE_VIDEO_MEGAPIXEL_MS
                     : plan.sheeting           ? 0.0
                                               : CAPTURE_PNG_MEGAPIXEL_MS;
    FrameCostKind kind{megapixels * scale * scale, megapixels * writeMs};
    std::vector<double> costs;
    for (const Frame &f : plan.frames)
        costs.push_back(frameCostMs(f.patterns, f.kept, warmUpInFull(options), kind));
    return runningCosts(costs);
}

void runCapture(const CaptureOptions &options, CapturePlan *plan, CaptureRun *run)
{
    if (plan->writing)
        startReadback(&run->readback, options.width, options.height,
                      plan->sheeting ? sheetReceiver(&plan->sheet) : frameReceiver(options, plan));
    run->times.path = options.timingsPath;
    run->scale = options.scale;
    if (!options.flashesPath.empty())
        startFlashReport(&run->flashes, options.flashesPath, options.fps);
    glFinish();  // the loading's drawing is not the frames', nor in the pace the estimate goes by
    if (plan->writing)
        startProgress(&run->progress, planCosts(options, *plan), shorterRun(options, *plan));
    for (const Frame &frame : plan->frames) {
        if (captureInterruption) {
            // The frame read last is still on its way to its file.
            if (plan->writing)
                finishReadback(&run->readback);
            endInterrupted(options, *plan, *run);
        }
        runFrame(options, *plan, frame, run);
        if (!run->flowing)
            break;
    }
    if (plan->writing)
        run->flowing = run->flowing && finishReadback(&run->readback);
    enterWarmUp(options, false, &run->warmUp);
    enterSection(&run->sections, -1);  // the frames are timed once the renderer has drawn them
}

// The pictures of --at moments that share a frame with an earlier one.
static void copyPictures(const CapturePlan &plan)
{
    std::string error;
    for (const auto &copy : plan.copies)
        if (!copyFile(copy.first, copy.second, &error))
            failCapture(error);
}

// The final video from all the segments, which are then removed.
static void joinParts(const CaptureOptions &options, const PartsWriter &parts)
{
    std::vector<SegmentRecord> segments;
    VideoSettings settings{options.width, options.height, samplesPerFrame(options.fps), options.crf};
    std::string error;
    if (!chooseSegments(parts.folder, parts.plan, parts.build, parts.total, &segments, &error) ||
        !joinSegments(&captureVideo, settings, parts.folder, segments, &error))
        failCapture(error);
    removeParts(parts.folder, segments);
}

// Where the run's frames went, for its last line.
static std::string destination(const CaptureOptions &options, const CapturePlan &plan)
{
    if (plan.sheeting)
        return plan.sheet.path;
    if (options.segmentGiven)
        return plan.parts.folder;
    return options.outVideo.empty() ? options.outDir : captureVideo.finalPath;
}

void reportCapture(const CaptureOptions &options, CapturePlan *plan, CaptureRun *run)
{
    std::string error;
    if (plan->inParts && !options.segmentGiven)
        joinParts(options, plan->parts);
    else if (!options.outVideo.empty() && !plan->inParts && !finishVideo(&captureVideo, &error))
        failCapture(error);
    copyPictures(*plan);
    if (plan->sheeting) {
        labelSheet(&plan->sheet, plan->end);
        if (!writeSheet(plan->sheet))
            failCapture("cannot write " + plan->sheet.path);
    }
    if (!run->times.path.empty() && !writeFrameTimes(run->times, plan->end, &error))
        failCapture(error);
    if (!run->flashes.path.empty() && !writeFlashReport(run->flashes, &error))
        failCapture(error);
    if (plan->writing) {
        finishProgress(&run->progress, run->drawn,
                       ", " + std::to_string(plan->kept + (long)plan->copies.size()) + " written to " +
                           destination(options, *plan) +
                           (plan->resumed ? ", " + frameCount(plan->resumed) + " kept from before" : "") + warmUpShare(run->warmUp, steadySeconds() - run->progress.startSeconds));
    }
    vortMusicStop();
    vortCloseWindow();
    if (options.bench)
        printBench(run->sections, plan->from, plan->to, plan->end, options.scaleGiven);
    if (options.stats)
        fprintf(stderr, "%s\n%s", vortStatsLine(run->stats).c_str(), estimateCheck(run->progress).c_str());
    if (!run->flashes.path.empty())
        fputs(flashSummary(run->flashes).c_str(), stdout);
}
