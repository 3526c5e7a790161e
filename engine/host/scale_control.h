// The picture scale's controller: from the time recent frames took to draw, the step of the
// picture scale (render/picture_scale.h) the next frames are drawn at. The decision is a pure
// function of a window of frame times and the current step; the run state around it (the window,
// the frame clock, the statistics) is kept by the frame loop and vort-capture's benchmark.
#pragma once

#include <string>

// The scales the controller steps between, largest first; each step draws about 0.72 times the
// pixels of the one before, down to the floor of a quarter of the width.
constexpr float VORT_SCALE_STEPS[] = {1.0f, 0.85f, 0.72f, 0.6f, 0.5f, 0.42f, 0.35f, 0.3f, 0.25f};
constexpr int VORT_SCALE_STEP_COUNT = sizeof VORT_SCALE_STEPS / sizeof VORT_SCALE_STEPS[0];
// Frames the controller watches between two decisions: it changes the scale at most this often.
constexpr int VORT_SCALE_WINDOW = 10;
// A slow machine would take seconds to fill a whole window, drawing big slow frames all the while:
// a window closes early once its frames have taken this long, when it holds enough frames that its
// typical time still leaves out the slowest and fastest one.
constexpr float VORT_SCALE_WINDOW_MS = 1000.0f;
constexpr int VORT_SCALE_MIN_WINDOW = 3;
// A step up is taken only when its predicted frame time is this much below the target.
constexpr float VORT_SCALE_MARGIN = 1.15f;
// The frame rate the controller aims at unless told otherwise.
constexpr float VORT_DEFAULT_TARGET_FPS = 30.0f;

// The step the next frames are drawn at, given a window of `count` frame times in milliseconds
// (VORT_SCALE_MIN_WINDOW to VORT_SCALE_WINDOW of them, all drawn at `step`) and the target frame
// time. The window's typical time leaves
// out its slowest and fastest frame, so one spike moves nothing. Over the target it steps down to
// the step where the time, if it followed the picture's area, would fit (at least one step);
// when the step above would fit with the margin even if its time grew with the whole area, one
// step up; otherwise it stays. A step up thus never lands on a scale that the next window would
// step down from, so the scale does not flap at a boundary.
int vortNextScaleStep(const float *frameMs, int count, int step, float targetMs);

// The step whose scale is closest to scale, for a start at a given scale.
int vortScaleStepOf(float scale);

// The run state of one controlled run: the frame times since the last change, and the span of
// scales used, for --stats.
struct VortScaleRun {
    bool automatic = true;       // false: the scale stays at `fixed`
    float fixed = 1.0f;
    float targetMs = 1000.0f / VORT_DEFAULT_TARGET_FPS;
    int step = 0;
    float window[VORT_SCALE_WINDOW] = {};
    int count = 0;
    float windowMs = 0.0f;       // the time the window's frames took
};

// The scale to draw the next frame at.
float vortScaleRunScale(const VortScaleRun &run);
// Counts a frame that took frameMs to draw at the run's scale; once the window is whole (or has
// taken VORT_SCALE_WINDOW_MS), decides the next step and starts a new window.
void vortScaleRunFrame(VortScaleRun *run, float frameMs);

// The figures of --stats: frames drawn once the show started, the time from the start of the
// first to the end of the last, and the smallest and largest scale used.
struct VortFrameStats {
    long frames = 0;
    double start = 0.0;
    double end = 0.0;
    float minScale = 1.0f;
    float maxScale = 0.0f;
};

// Counts a frame drawn at scale from `start` to `end` seconds.
void vortCountFrame(VortFrameStats *stats, float scale, double start, double end);
// "stats: 1234 frames, 27.4 fps, scale 0.42-1.00"; no frames give 0 fps and scale 1.00-1.00.
std::string vortStatsLine(const VortFrameStats &stats);

// Reads a value of the scale (given as `name`: --scale or VORT_SCALE): "auto", or a fixed scale
// from VORT_MIN_PICTURE_SCALE to 1. False with the refusal, naming `name`, in error otherwise.
bool vortParseScale(const char *name, const char *text, VortScaleRun *run, std::string *error);
// Reads a value of the target frame rate (--target-fps or VORT_TARGET_FPS): above 0, at most 1000.
bool vortParseTargetFps(const char *name, const char *text, VortScaleRun *run, std::string *error);
// Applies VORT_SCALE and VORT_TARGET_FPS where they are set; false with the refusal in error.
bool vortScaleFromEnvironment(VortScaleRun *run, std::string *error);
