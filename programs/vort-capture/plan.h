// What a capture draws: every frame in order, its moment, and whether it is kept and where it goes.
// A run of the whole show draws frame n at n frame times from pattern 0; an exact plan warms up on
// those very frames, so each kept frame is the one that run draws.
#pragma once

#include "programs/vort-capture/options.h"

#include <string>
#include <utility>
#include <vector>

// One frame to draw: its moment, and whether it is kept (with the PNG path it goes to, if any).
struct Frame {
    double patterns;
    bool kept;
    std::string path;
};

// The one conversion (audio/music.h) at the show's tempo.
double capturePatternsToMs(double patterns);
double captureMsToPatterns(double ms);

// The moment of frame n of the whole show's run at fps.
double gridPatterns(long n, double fps);
// How many frames of that run come before `patterns`: a moment on a frame's own time (give or take
// the rounding of its decimal writing) is not after it.
long gridFramesBefore(double patterns, double fps);
// The frame of that run on the screen at `patterns`: the last one drawn at or before it.
long gridFrameAt(double patterns, double fps);

// The kept frames of a stretch [from, to) in an exact plan: the whole run's frames first to last - 1.
struct GridStretch {
    long first, last;
};
GridStretch gridStretch(double from, double to, double fps);

// The frames of the moments or the stretch [from, to), each after its preroll.
std::vector<Frame> planFrames(const CaptureOptions &options, double from, double to);
// The sheet's frames: each thumbnail's moment, kept and tagged with its index, and the frames
// between thumbnails at --fps, so the show runs on one continuous clock from the preroll on.
std::vector<Frame> planSheetFrames(const CaptureOptions &options, const std::vector<double> &moments);

// An exact plan: the whole run's frames from 0 to the last one kept. With --at each moment's
// picture is the run's frame at it, in increasing order whatever the order given; moments on one
// frame share it, the later names listed in copies (from, to) to be copied once it is written.
// A stretch keeps its frames in [from, to), or only those of options.segment when given.
struct ExactPlan {
    std::vector<Frame> frames;
    std::vector<std::pair<std::string, std::string>> copies;
};
ExactPlan planExactFrames(const CaptureOptions &options, double from, double to);

// The PNG file of a stretch's frame n inside dir: dir/frame_000012.png.
std::string stretchFramePath(const std::string &dir, long n);

// Frames first to last of a recording, counted from its first.
struct FrameSpan {
    long first, last;
};

// The frames 0 to total - 1 cut into at most n segments in order, each of about the same cost: a
// segment's cost is its frames' (kept[k], frame k drawn and written) and the warm-up before its
// first (warmUp[k], frame k drawn unseen, counting the run's frames before the recording's first).
// Both lists hold running totals, total + 1 of them.
std::vector<FrameSpan> cutByCost(const std::vector<double> &warmUp, const std::vector<double> &kept, int n);
