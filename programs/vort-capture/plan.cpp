// The frame lists of every kind of capture, on the frame grid of the whole show's run.
#include "programs/vort-capture/plan.h"

#include "audio/music.h"
#include "show/music_track.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

double capturePatternsToMs(double patterns)
{
    return vortPatternsToMs(patterns, VORT_MUSIC_BPM);
}

double captureMsToPatterns(double ms)
{
    return vortMsToPatterns(ms, VORT_MUSIC_BPM);
}

// The frame time of a stretch's frame n, as every plan computes it: a stretch from 0 is the run.
static double stretchMs(double fromMs, long n, double fps)
{
    return fromMs + n * 1000.0 / fps;
}

double gridPatterns(long n, double fps)
{
    return captureMsToPatterns(stretchMs(0.0, n, fps));
}

// A millionth of a frame: far below any moment anyone means, far above the rounding of a moment
// written with a few decimals or carried through the conversions.
constexpr double GRID_SLACK = 1e-6;

static double gridPosition(double patterns, double fps)
{
    return capturePatternsToMs(patterns) * fps / 1000.0;
}

long gridFramesBefore(double patterns, double fps)
{
    return std::max(0L, (long)std::ceil(gridPosition(patterns, fps) - GRID_SLACK));
}

long gridFrameAt(double patterns, double fps)
{
    return std::max(0L, (long)std::floor(gridPosition(patterns, fps) + GRID_SLACK));
}

GridStretch gridStretch(double from, double to, double fps)
{
    return GridStretch{gridFramesBefore(from, fps), gridFramesBefore(to, fps)};
}

std::string stretchFramePath(const std::string &dir, long n)
{
    char name[40];
    snprintf(name, sizeof name, "frame_%06ld.png", n);
    return dir + "/" + name;
}

// Frames of [fromMs, toMs) at fps, each at the start plus a whole number of frame times; kept ones
// go into dir when it is given.
static void addStretch(std::vector<Frame> *frames, double fromMs, double toMs, double fps, bool kept,
                       const std::string &dir)
{
    for (long n = 0;; n++) {
        double ms = stretchMs(fromMs, n, fps);
        if (ms >= toMs)
            break;
        frames->push_back(Frame{captureMsToPatterns(ms), kept, kept && !dir.empty() ? stretchFramePath(dir, n) : ""});
    }
}

static void addPreroll(std::vector<Frame> *frames, const CaptureOptions &options, double patterns)
{
    double start = patterns - options.preroll;
    addStretch(frames, capturePatternsToMs(start < 0.0 ? 0.0 : start), capturePatternsToMs(patterns), options.fps,
               false, "");
}

std::vector<Frame> planSheetFrames(const CaptureOptions &options, const std::vector<double> &moments)
{
    std::vector<Frame> frames;
    addPreroll(&frames, options, moments.front());
    for (size_t k = 0; k < moments.size(); k++) {
        frames.push_back(Frame{moments[k], true, std::to_string(k)});
        if (k + 1 < moments.size())
            addStretch(&frames, capturePatternsToMs(moments[k]) + 1000.0 / options.fps,
                       capturePatternsToMs(moments[k + 1]), options.fps, false, "");
    }
    return frames;
}

// "DIR/at_12.3000.png", the picture of an --at moment.
static std::string momentPath(const CaptureOptions &options, double t)
{
    char name[64];
    snprintf(name, sizeof name, "at_%.4f.png", t);
    return options.outDir.empty() ? "" : options.outDir + "/" + name;
}

std::vector<Frame> planFrames(const CaptureOptions &options, double from, double to)
{
    std::vector<Frame> frames;
    for (double t : options.at) {
        addPreroll(&frames, options, t);
        frames.push_back(Frame{t, true, momentPath(options, t)});
    }
    if (options.at.empty()) {
        addPreroll(&frames, options, from);
        addStretch(&frames, capturePatternsToMs(from), capturePatternsToMs(to), options.fps, true, options.outDir);
    }
    return frames;
}

// The run's frames 0 to last, none kept yet.
static std::vector<Frame> gridFrames(long last, double fps)
{
    std::vector<Frame> frames;
    for (long n = 0; n <= last; n++)
        frames.push_back(Frame{gridPatterns(n, fps), false, ""});
    return frames;
}

static ExactPlan exactMoments(const CaptureOptions &options)
{
    std::map<long, std::string> first;  // frame -> the first name given for it
    ExactPlan plan;
    for (double t : options.at) {
        long n = gridFrameAt(t, options.fps);
        std::string path = momentPath(options, t);
        if (!first.count(n))
            first[n] = path;
        else if (path != first[n])
            plan.copies.push_back({first[n], path});
    }
    plan.frames = gridFrames(first.rbegin()->first, options.fps);
    for (const auto &moment : first)
        plan.frames[moment.first].kept = true, plan.frames[moment.first].path = moment.second;
    return plan;
}

ExactPlan planExactFrames(const CaptureOptions &options, double from, double to)
{
    if (!options.at.empty())
        return exactMoments(options);
    GridStretch stretch = gridStretch(from, to, options.fps);
    long first = stretch.first, end = stretch.last;
    if (options.segmentGiven) {
        first = stretch.first + options.segmentFirst;
        end = std::min(end, stretch.first + options.segmentLast + 1);
    }
    ExactPlan plan;
    if (end <= first)
        return plan;
    plan.frames = gridFrames(end - 1, options.fps);
    for (long n = first; n < end; n++) {
        plan.frames[n].kept = true;
        if (!options.outDir.empty())
            plan.frames[n].path = stretchFramePath(options.outDir, n - stretch.first);
    }
    return plan;
}

// The segments [first, ...) each cost at most `most`, greedily; empty when one frame alone costs more.
static std::vector<FrameSpan> cutAtMost(const std::vector<double> &warmUp, const std::vector<double> &kept,
                                        double most)
{
    std::vector<FrameSpan> spans;
    long total = (long)kept.size() - 1;
    for (long first = 0; first < total;) {
        long end = first;
        while (end < total && warmUp[first] + kept[end + 1] - kept[first] <= most)
            end++;
        if (end == first)
            return {};
        spans.push_back(FrameSpan{first, end - 1});
        first = end;
    }
    return spans;
}

std::vector<FrameSpan> cutByCost(const std::vector<double> &warmUp, const std::vector<double> &kept, int n)
{
    double low = 0.0, high = warmUp.back() + kept.back();
    std::vector<FrameSpan> best = cutAtMost(warmUp, kept, high);
    // Halving the bound on the dearest segment until it is known to a thousandth.
    for (int step = 0; step < 40 && high - low > high * 1e-3; step++) {
        double middle = 0.5 * (low + high);
        std::vector<FrameSpan> spans = cutAtMost(warmUp, kept, middle);
        if (!spans.empty() && (int)spans.size() <= n)
            high = middle, best = spans;
        else
            low = middle;
    }
    return best;
}
