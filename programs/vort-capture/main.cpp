// vort-capture: the show's engine and startup order without the dialog or the sound card. A
// virtual clock renders chosen moments or stretches of the show to PNG files or a video with its
// music, or measures speed section by section.
#include "app/stop_requests.h"
#include "app/version.h"
#include "host/option_table.h"
#include "programs/vort-capture/engine.h"
#include "programs/vort-capture/join.h"
#include "programs/vort-capture/options.h"
#include "programs/vort-capture/out_file.h"
#include "programs/vort-capture/run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

static void abandonAtExit()
{
    abandonVideo(&captureVideo);
}

static void interrupt(int signal)
{
    captureInterruption = signal;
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
    // A segment goes into the parts folder and a list of segments goes nowhere: no final file yet.
    if (!options->outVideo.empty() && !options->segmentGiven && !options->listSegments) {
        if (!prepareVideoOutput(options->outVideo, &captureVideo, error))
            return false;
        atexit(abandonAtExit);
    }
    for (std::string *path : {&options->sheetPath, &options->timingsPath, &options->flashesPath})
        if (!path->empty() && !resolveOutFile(path, error))
            return false;
    return true;
}

// --join: the final video from the parts folder's segments, with no engine and no drawing.
static int joinRecording(const CaptureOptions &options)
{
    std::string folder = partsFolder(captureVideo.finalPath), error;
    std::vector<SegmentRecord> records = readSegmentRecords(folder), segments;
    if (records.empty())
        failCapture("no segments in " + folder + " to join");
    VideoSettings settings{options.width, options.height, samplesPerFrame(options.fps), options.crf};
    long total = records.front().total;
    if (!chooseSegments(folder, planKey(options), captureBuild(), total, &segments, &error) ||
        !joinSegments(&captureVideo, settings, folder, segments, &error))
        failCapture(error + "; nothing was written to " + captureVideo.finalPath);
    removeParts(folder, segments);
    fprintf(stderr, "vort-capture: %zu segments, %ld frames, joined into %s\n", segments.size(), total,
            captureVideo.finalPath.c_str());
    return 0;
}

// --list-segments N: the recording's frames cut into segments of about the same cost, "I-J" a line.
static int listSegments(CaptureOptions *options)
{
    startEngine(*options);
    CapturePlan plan;
    planStretch(*options, &plan);
    std::vector<double> warmUp, kept;
    stretchCosts(*options, plan, &warmUp, &kept);
    for (const FrameSpan &span : cutByCost(warmUp, kept, options->listSegments))
        printf("%ld-%ld\n", span.first, span.last);
    return 0;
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
    if (options.version) {
        puts(vortVersionLine("vort-capture").c_str());
        return 0;
    }
    VortStopCatch forGood;
    vortCatchStopRequests(&forGood, interrupt);
    // An output the system cannot make is no fault of the command line: no pointer at --help.
    if (!prepareOutputs(&options, &error)) {
        fprintf(stderr, "vort-capture: %s\n", error.c_str());
        return 2;
    }
    if (options.join)
        return joinRecording(options);
    if (options.listSegments)
        return listSegments(&options);
    startEngine(options);
    CapturePlan plan;
    planCapture(&options, &plan);
    CaptureRun run;
    runCapture(options, &plan, &run);
    reportCapture(options, &plan, &run);
    return run.flashes.failing ? CAPTURE_FLASHES_FAIL : 0;
}
