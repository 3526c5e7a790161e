// vort-capture: the show's engine and startup order without the dialog or the sound card. A
// virtual clock renders chosen moments or stretches of the show to PNG files or a video with its
// music, or measures speed section by section.
#include "app/errors.h"
#include "app/run_tree.h"
#include "app/stop_requests.h"
#include "app/timer.h"
#include "app/window.h"
#include "audio/music.h"
#include "audio/sound_device.h"
#include "flashes/flash_limiter.h"
#include "program/option_table.h"
#include "program/startup.h"
#include "render/picture_scale.h"
#include "render/screen_quads.h"
#include "render/view.h"
#include "show/director.h"
#include "show/life_cycle.h"
#include "show/music_track.h"
#include "show/sections.h"
#include "tools/capture/cost.h"
#include "tools/capture/flash_report.h"
#include "tools/capture/options.h"
#include "tools/capture/out_file.h"
#include "tools/capture/png_writer.h"
#include "tools/capture/progress.h"
#include "tools/capture/readback.h"
#include "tools/capture/sections.h"
#include "tools/capture/sheet.h"
#include "tools/capture/timings.h"
#include "tools/capture/video_out.h"

#include <GL/gl.h>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static void stderrSink(VortMessageKind kind, const char *text)
{
    fprintf(stderr, "vort-capture: %s%s\n", kind == VORT_MESSAGE_ERROR ? "" : "warning: ", text);
}

// The one conversion (audio/music.h) at the show's tempo.
static double patternsToMs(double patterns)
{
    return vortPatternsToMs(patterns, VORT_MUSIC_BPM);
}

static double msToPatterns(double ms)
{
    return vortMsToPatterns(ms, VORT_MUSIC_BPM);
}

// The status of a run whose flash report has a failing frame.
constexpr int CAPTURE_FLASHES_FAIL = 3;

// The video being written, for the ways out that do not come back to main: a fatal error of the
// engine ends the process through exit(), an interruption through the frame loop.
static VideoOutput video;
// The signal that asked the capture to stop, 0 while none has.
static volatile sig_atomic_t interruption = 0;

static void abandonAtExit()
{
    abandonVideo(&video);
}

static void interrupt(int signal)
{
    interruption = signal;
}

// Everything the show needs before its first frame, with the clock and display made virtual.
static void startEngine(const CaptureOptions &options)
{
    vortMessageSink = stderrSink;
    vortFindRunTree(options.dataFolder.c_str(), options.glslFolder.c_str());
    vortUseVirtualTime(0);
    vortSetVirtualDisplay(options.width, options.height);
    vortSetDefaults();
    vortFullscreen = 0;
    vortAntiAlias = options.antiAlias;
    vortReferenceDrawing = options.reference;
    vortChooseGentle(options.gentle);
    vortAspect = captureAspect(options.aspect);
    vortLetterbox = captureLetterbox(options.aspect);
    vortOpenDisplay();
    vortLoadShow();
    vortShowStarted += 1;
    vortMusicUseVirtualOutput();
    vortMusicPlay(vortFindFile(VORT_MUSIC_FILE).c_str(), VORT_MUSIC_BPM, 0);
}

// Puts the music, and the timer the clips pace by, at the first whole millisecond whose clock
// reading is at least `patterns`: a frame is never drawn before its moment, so a time window that
// opens at that moment is open in it. The clock reads whole milliseconds as a float, which can
// fall just short when the moment itself is a whole millisecond; the next one is then taken.
constexpr double CAPTURE_SILENT_TAIL = 4.0;

// Under FUCK_VORT a missing or undecodable track leaves no stream and so no clock: the show's time
// is then frozen at each frame's moment (the smallest positive time stands for 0, which would mean
// a live clock).
static void placeMusic(double patterns)
{
    if (!vortMusicStream) {
        vortFreezeTime = patterns > 0.0 ? (float)patterns : FLT_MIN;
        vortSetVirtualTicks((unsigned)std::ceil(patternsToMs(patterns)));
        return;
    }
    int ms = (int)std::ceil(patternsToMs(patterns));
    vortMusicSetVirtualPosition(ms);
    if (vortMusicTime() < patterns)
        vortMusicSetVirtualPosition(++ms);
    vortSetVirtualTicks((unsigned)ms);
}

// One frame to draw: its moment, and whether it is kept (with the PNG path it goes to, if any).
struct Frame {
    double patterns;
    bool kept;
    std::string path;
};

// Frames of [fromMs, toMs) at fps, each at the start plus a whole number of frame times; kept ones
// are named by pattern (a printf pattern taking the frame number) inside dir, when both are given.
static void addStretch(std::vector<Frame> *frames, double fromMs, double toMs, double fps, bool kept,
                       const char *pattern, const std::string &dir)
{
    for (long n = 0;; n++) {
        double ms = fromMs + n * 1000.0 / fps;
        if (ms >= toMs)
            break;
        std::string path;
        if (pattern && !dir.empty()) {
            char name[64];
            snprintf(name, sizeof name, pattern, n);
            path = dir + "/" + name;
        }
        frames->push_back(Frame{msToPatterns(ms), kept, path});
    }
}

static void addPreroll(std::vector<Frame> *frames, const CaptureOptions &options, double patterns)
{
    double start = patterns - options.preroll;
    addStretch(frames, patternsToMs(start < 0.0 ? 0.0 : start), patternsToMs(patterns), options.fps, false,
               nullptr, "");
}

// The sheet's frames: each thumbnail's moment, kept and tagged with its index, and the frames
// between thumbnails at --fps, so the show runs on one continuous clock from the preroll on.
static std::vector<Frame> planSheetFrames(const CaptureOptions &options, const std::vector<double> &moments)
{
    std::vector<Frame> frames;
    addPreroll(&frames, options, moments.front());
    for (size_t k = 0; k < moments.size(); k++) {
        frames.push_back(Frame{moments[k], true, std::to_string(k)});
        if (k + 1 < moments.size())
            addStretch(&frames, patternsToMs(moments[k]) + 1000.0 / options.fps, patternsToMs(moments[k + 1]),
                       options.fps, false, nullptr, "");
    }
    return frames;
}

static std::vector<Frame> planFrames(const CaptureOptions &options, double from, double to)
{
    std::vector<Frame> frames;
    for (double t : options.at) {
        addPreroll(&frames, options, t);
        char name[64];
        snprintf(name, sizeof name, "at_%.4f.png", t);
        frames.push_back(Frame{t, true, options.outDir.empty() ? "" : options.outDir + "/" + name});
    }
    if (options.at.empty()) {
        addPreroll(&frames, options, from);
        addStretch(&frames, patternsToMs(from), patternsToMs(to), options.fps, true, "frame_%06ld.png",
                   options.outDir);
    }
    return frames;
}

// Frames per second of each show section while benchmarking: the renderer is finished at each
// section boundary, so every section is timed on its own. Preroll frames belong to no section and
// count in no figure.
struct SectionTimes {
    int current = -1;
    double since = 0.0;
    long frames[SHOW_SECTION_COUNT] = {};
    double seconds[SHOW_SECTION_COUNT] = {};
    VortFrameStats scales[SHOW_SECTION_COUNT];  // the scales each section was drawn at
};

static double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Closes the running section's time; section -1 ends the last one.
static void enterSection(SectionTimes *times, int section)
{
    if (section == times->current)
        return;
    glFinish();
    double now = steadySeconds();
    if (times->current >= 0)
        times->seconds[times->current] += now - times->since;
    times->current = section;
    times->since = now;
}

// "1 frame", "2 frames".
static std::string frameCount(long n)
{
    return std::to_string(n) + (n == 1 ? " frame" : " frames");
}

// ", scale 0.42-0.60" for a section drawn at those scales.
static std::string scaleSpan(const VortFrameStats &scales)
{
    char text[40];
    snprintf(text, sizeof text, ", scale %.2f-%.2f", scales.minScale, scales.maxScale);
    return text;
}

// Each section is named by the part of it the run drew (--from 0 --to 3 draws 0-3 of 0-12).
static void printBench(const SectionTimes &times, double from, double to, double end, bool scaled)
{
    long drawn = 0;
    double seconds = 0.0;
    for (int s = 0; s < SHOW_SECTION_COUNT; s++)
        drawn += times.frames[s], seconds += times.seconds[s];
    printf("frames: %ld\nseconds: %.3f\n", drawn, seconds);
    for (int s = 0; s < SHOW_SECTION_COUNT; s++) {
        if (!times.frames[s])
            continue;
        printf("section %s: %s, %.2f fps%s\n", captureSectionPart(s, from, to, end).c_str(), frameCount(times.frames[s]).c_str(),
               times.frames[s] / times.seconds[s], scaled ? scaleSpan(times.scales[s]).c_str() : "");
    }
    printf("fps: %.2f\n", drawn / seconds);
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

// Creates the output folder, once the moments are known to be inside the music, and resolves its
// path; false with the system's reason when it cannot.
static bool prepareOutDir(std::string *dir, std::string *error)
{
    std::string reason;
    if (makeOutFolder(dir, &reason))
        return true;
    *error = "cannot create the folder " + *dir + ": " + reason;
    return false;
}

// Ends a capture that cannot go on: the message, no half-written video, a non-zero status.
[[noreturn]] static void endCapture(const std::string &text, int status)
{
    fputs(text.c_str(), stderr);
    abandonVideo(&video);
    vortMusicStop();
    vortCloseWindow();
    exit(status);
}

[[noreturn]] static void failCapture(const std::string &message, int status = 1)
{
    endCapture("vort-capture: " + message + "\n", status);
}

// A command line refused once the music is known: the reason and the pointer at --help.
[[noreturn]] static void refuseCapture(const std::string &message)
{
    endCapture(vortRefusal("vort-capture", message), 2);
}

// The music's length in patterns, from the samples the music layer decoded. Without a stream
// (FUCK_VORT) the show runs to CAPTURE_SILENT_TAIL patterns past the start of its last section.
static double musicEnd()
{
    if (!vortMusicStream)
        return showSectionStarts[SHOW_SECTION_COUNT - 1] + CAPTURE_SILENT_TAIL;
    int64_t frames = 0;
    vortStreamSamples(vortMusicStream, &frames);
    return msToPatterns(frames * 1000.0 / CAPTURE_SAMPLE_RATE);
}

// Refuses moments and ranges the music does not reach. The clock counts whole milliseconds, so a
// moment within one of the end (--to 37 for a track that ends a fraction of a millisecond earlier)
// is the end.
static void checkRange(const CaptureOptions &options, double from, double to, double end)
{
    char text[200];
    end += msToPatterns(1.0);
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

// The sound of the kept frames: from the sample at the range's start, one frame's worth per frame.
static std::vector<int16_t> rangeSound(double from, long keptFrames, int perFrame)
{
    int64_t frames = 0;
    const int16_t *pcm = vortStreamSamples(vortMusicStream, &frames);
    int64_t start = std::llround(patternsToMs(from) * CAPTURE_SAMPLE_RATE / 1000.0);
    return cutSamples(pcm, frames, start, (int64_t)keptFrames * perFrame);
}

static void startVideoOutput(const CaptureOptions &options, double from, long keptFrames)
{
    int perFrame = samplesPerFrame(options.fps);
    VideoSettings settings{options.width, options.height, perFrame, options.crf};
    std::string error;
    if (!startVideo(&video, settings, rangeSound(from, keptFrames, perFrame), &error))
        failCapture(error);
}

// The receiver of read-back frames for the chosen output.
static FrameReceiver frameReceiver(const CaptureOptions &options)
{
    if (!options.outVideo.empty()) {
        size_t bytes = (size_t)options.width * options.height * 4;
        return [bytes](const unsigned char *rows, const std::string &) {
            return writeVideoFrame(&video, rows, bytes);
        };
    }
    int w = options.width, h = options.height;
    return [w, h](const unsigned char *rows, const std::string &path) {
        if (!writePngBottomUp(path.c_str(), w, h, rows))
            failCapture("cannot write " + path);
        return true;
    };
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

// Ends a run that a signal stopped: what was finished stays, and the status says which signal.
[[noreturn]] static void endInterrupted(const CaptureOptions &options, const Progress &progress, long written,
                                       long drawn, long total)
{
    clearProgress(&progress);
    std::string what;
    if (!options.outVideo.empty())
        what = "nothing was written to " + video.finalPath;
    else if (!options.outDir.empty())
        what = frameCount(written) + " written to " + options.outDir + " are kept";
    else
        what = "after " + std::to_string(drawn) + " of " + frameCount(total);
    failCapture("interrupted; " + what, 128 + interruption);
}

// The output paths checked and resolved before the engine starts, so a bad one costs no loading
// and nothing is drawn for a folder that cannot take the pictures; false with the reason.
static bool prepareOutputs(CaptureOptions *options, std::string *error)
{
    if (!options->outDir.empty()) {
        options->outDir = absolutePath(options->outDir);
        if (!checkOutFolder(options->outDir, error))
            return false;
    }
    if (!options->outVideo.empty()) {
        if (!prepareVideoOutput(options->outVideo, &video, error))
            return false;
        atexit(abandonAtExit);
    }
    for (std::string *path : {&options->sheetPath, &options->timingsPath, &options->flashesPath})
        if (!path->empty() && !resolveOutFile(path, error))
            return false;
    return true;
}

// What a capture will do, once the music's length is known: the stretch, every frame to draw and
// where the kept ones go.
struct CapturePlan {
    double end = 0.0;  // the music's end, in patterns
    double from = 0.0, to = 0.0;
    std::vector<Frame> frames;
    long kept = 0;
    bool sheeting = false;
    bool writing = false;  // frames are read back: PNG files, a video or the sheet
    ContactSheet sheet;
};

// Checks the moments against the music, creates the output folder or video, lays out the sheet
// and lists the frames; a moment outside the music or an output that cannot be made ends the run.
static void planCapture(CaptureOptions *options, CapturePlan *plan)
{
    plan->end = musicEnd();
    plan->from = options->range ? options->from : 0.0;
    plan->to = options->toGiven ? options->to : plan->end;
    checkRange(*options, plan->from, plan->to, plan->end);
    std::string error;
    if (!options->outDir.empty() && !prepareOutDir(&options->outDir, &error))
        failCapture(error, 2);
    plan->sheeting = !options->sheetPath.empty();
    if (plan->sheeting)
        startSheetCapture(&plan->sheet, *options, plan->from, plan->to);
    plan->frames = plan->sheeting ? planSheetFrames(*options, plan->sheet.layout.moments)
                                  : planFrames(*options, plan->from, plan->to);
    for (const Frame &f : plan->frames)
        plan->kept += f.kept;
    plan->writing = !options->outDir.empty() || !options->outVideo.empty() || plan->sheeting;
    if (!options->outVideo.empty())
        startVideoOutput(*options, plan->from, plan->kept);
}

// What a run measured and how far it got.
struct CaptureRun {
    Readback readback;
    Progress progress;
    SectionTimes sections;
    FrameTimes times;
    VortScaleRun scale;
    VortFrameStats stats;
    FlashReport flashes;  // with --flashes: every frame measured
    long drawn = 0, read = 0;
    bool flowing = true;  // every frame read back was taken by its receiver
    // The preroll's share: its frames and their time, taken between finishes of the renderer
    // where the run goes from preroll to kept frames and back.
    long prerollFrames = 0;
    double prerollSeconds = 0.0;
    double prerollSince = -1.0;  // when the running stretch of preroll frames began, -1 outside one
};

// Called before each frame: opens or closes a stretch of preroll frames, whose pictures nobody
// sees, and draws them into one-pixel viewports unless asked to draw them in full. The flash
// measure and the gentle limiter look at every picture, the preroll's included, so with either
// the preroll is drawn in full.
static bool prerollInFull(const CaptureOptions &options)
{
    return options.drawPreroll || !options.flashesPath.empty() || vortGentle;
}

static void enterPreroll(const CaptureOptions &options, bool preroll, CaptureRun *run)
{
    bool inside = run->prerollSince >= 0.0;
    vortTinyViewports = preroll && !prerollInFull(options);
    if (preroll)
        run->prerollFrames++;
    if (preroll == inside)
        return;
    glFinish();
    if (preroll) {
        run->prerollSince = steadySeconds();
    } else {
        run->prerollSeconds += steadySeconds() - run->prerollSince;
        run->prerollSince = -1.0;
    }
}

// "; drawn, not written: 87 frames in 12.1 s (28 %)", the share of the frames that only warm the
// show up (the preroll, a sheet's frames between thumbnails); nothing when there were none.
static std::string prerollShare(const CaptureRun &run, double seconds)
{
    if (!run.prerollFrames)
        return "";
    char text[120];
    snprintf(text, sizeof text, "; drawn, not written: %s in %.1f s (%.0f %%)", frameCount(run.prerollFrames).c_str(),
             run.prerollSeconds, seconds > 0.0 ? 100.0 * run.prerollSeconds / seconds : 0.0);
    return text;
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

// One frame of the plan: timed when benchmarking, drawn, read back when kept and written, presented.
static void runFrame(const CaptureOptions &options, const CapturePlan &plan, const Frame &frame, CaptureRun *run)
{
    bool timing = !run->times.path.empty();
    enterPreroll(options, !frame.kept, run);
    if (options.bench) {
        enterSection(&run->sections, frame.kept ? captureSectionOf(frame.patterns) : -1);
        if (frame.kept)
            run->sections.frames[run->sections.current]++;
    }
    if (timing && frame.kept)
        startFrameTime(&run->times);
    float scale = vortScaleRunScale(run->scale);
    vortSetPictureScale(scale);
    double start = vortSeconds();
    drawFrame(frame, options.spectrum);
    // The automatic scale goes by what each frame costs the renderer, so it is finished first.
    if (run->scale.automatic)
        glFinish();
    vortScaleRunFrame(&run->scale, (float)((vortSeconds() - start) * 1000.0));
    if (timing && frame.kept)
        finishFrameTime(&run->times, frame.patterns);
    if (options.bench && frame.kept)
        vortCountFrame(&run->sections.scales[run->sections.current], scale, start, start);
    if (!run->flashes.path.empty())
        measureFlashes(&run->flashes, frame);
    if (plan.writing && frame.kept) {
        run->flowing = readFrame(&run->readback, frame.path);
        run->read++;
    }
    vortSwap();
    // Presenting a window submits its frame; the headless surface's present does not, and
    // without this the renderer would fold the frames it was never asked to finish into one.
    glFlush();
    run->drawn++;
    if (frame.kept)
        vortCountFrame(&run->stats, scale, start, vortSeconds());
    if (plan.writing)
        showProgress(&run->progress, run->drawn, frame.patterns);
}

// The options that make this kind of run shorter, for the line that says how long it takes.
static std::string shorterRun(const CaptureOptions &options, const CapturePlan &plan)
{
    if (plan.sheeting)
        return "a larger --every, a lower --fps or a stretch with --from/--to";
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
        costs.push_back(frameCostMs(f.patterns, f.kept, prerollInFull(options), kind));
    return runningCosts(costs);
}

// Draws the plan's frames in order, until the last or a receiver that takes no more; a signal
// ends the process here, keeping what was finished.
static void runCapture(const CaptureOptions &options, CapturePlan *plan, CaptureRun *run)
{
    if (plan->writing)
        startReadback(&run->readback, options.width, options.height,
                      plan->sheeting ? sheetReceiver(&plan->sheet) : frameReceiver(options));
    run->times.path = options.timingsPath;
    run->scale = options.scale;
    if (!options.flashesPath.empty())
        startFlashReport(&run->flashes, options.flashesPath, options.fps);
    glFinish();  // the loading's drawing is not the frames', nor in the pace the estimate goes by
    if (plan->writing)
        startProgress(&run->progress, planCosts(options, *plan), shorterRun(options, *plan));
    for (const Frame &frame : plan->frames) {
        if (interruption) {
            // The frame read last is still on its way to its file.
            if (plan->writing)
                finishReadback(&run->readback);
            endInterrupted(options, run->progress, run->read, run->drawn, (long)plan->frames.size());
        }
        runFrame(options, *plan, frame, run);
        if (!run->flowing)
            break;
    }
    if (plan->writing)
        run->flowing = run->flowing && finishReadback(&run->readback);
    enterPreroll(options, false, run);
    enterSection(&run->sections, -1);  // the frames are timed once the renderer has drawn them
}

// "vort-capture: estimated 15.6 s after 120 frames in 5.0 s, took 18.7 s\n", for --stats: how near
// the estimate came; nothing when none was made (a run that writes nothing, or one too short to judge).
static std::string estimateCheck(const Progress &progress)
{
    if (!progress.estimated)
        return "";
    char text[160];
    snprintf(text, sizeof text, "vort-capture: estimated %.1f s after %s in %.1f s, took %.1f s\n", progress.estimate,
             frameCount(progress.estimatedAt).c_str(), progress.estimatedAfter, progress.finishedSeconds);
    return text;
}

// Finishes the files the run wrote (video, sheet, frame times), the progress line and the
// benchmark's figures, and closes the engine.
static void reportCapture(const CaptureOptions &options, CapturePlan *plan, CaptureRun *run)
{
    std::string error;
    if (!options.outVideo.empty() && !finishVideo(&video, &error))
        failCapture(error);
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
        std::string where = plan->sheeting              ? plan->sheet.path
                            : options.outVideo.empty() ? options.outDir
                                                       : video.finalPath;
        finishProgress(&run->progress, run->drawn,
                       ", " + std::to_string(plan->kept) + " written to " + where +
                           prerollShare(*run, steadySeconds() - run->progress.startSeconds));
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

int main(int argc, char **argv)
{
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, &options, &error)) {
        fputs(vortRefusal("vort-capture", error).c_str(), stderr);
        return 2;
    }
    if (options.help) {
        fputs(captureUsage(), stdout);
        return 0;
    }
    VortStopCatch forGood;
    vortCatchStopRequests(&forGood, interrupt);
    // An output the system cannot make is no fault of the command line: no pointer at --help.
    if (!prepareOutputs(&options, &error)) {
        fprintf(stderr, "vort-capture: %s\n", error.c_str());
        return 2;
    }
    startEngine(options);
    CapturePlan plan;
    planCapture(&options, &plan);
    CaptureRun run;
    runCapture(options, &plan, &run);
    reportCapture(options, &plan, &run);
    return run.flashes.failing ? CAPTURE_FLASHES_FAIL : 0;
}
