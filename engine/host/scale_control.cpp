// The picture scale's controller: a decision per window of frames, from their typical time.
#include "host/scale_control.h"

#include "host/option_table.h"
#include "render/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Picks the picture scale from measured frame times, and keeps the run's figures and settings.
// vortScaleRunFrame gathers times in the run's window; when that closes, vortNextScaleStep picks a
// step, which vortScaleRunScale turns into the next frame's scale. A fixed scale bypasses all of
// this. The parsers fill the same run record from option or environment text.
static_assert(VORT_SCALE_STEPS[VORT_SCALE_STEP_COUNT - 1] == VORT_MIN_PICTURE_SCALE, "the floor is the last step");

// typicalMs divides by count - 2, so a window needs at least three frames.
static_assert(VORT_SCALE_MIN_WINDOW >= 3 && VORT_SCALE_MIN_WINDOW <= VORT_SCALE_WINDOW, "a window keeps a typical frame");

// The window's mean without its slowest and its fastest frame.
static float typicalMs(const float *frameMs, int count)
{
    float sum = 0.0f, slowest = frameMs[0], fastest = frameMs[0];
    for (int i = 0; i < count; i++) {
        sum += frameMs[i];
        slowest = std::max(slowest, frameMs[i]);
        fastest = std::min(fastest, frameMs[i]);
    }
    // Times of 20, 30 and 100 ms give 30.
    return (sum - slowest - fastest) / (count - 2);
}

// The frame time at step `to`, if it grew or shrank with the picture's area from `from`.
static float areaMs(float ms, int from, int to)
{
    float ratio = VORT_SCALE_STEPS[to] / VORT_SCALE_STEPS[from];
    return ms * ratio * ratio;
}

int vortNextScaleStep(const float *frameMs, int count, int step, float targetMs)
{
    float ms = typicalMs(frameMs, count);
    if (ms > targetMs) {
        // With a 33.3 ms target, 60 ms at step 0 predicts 43.4 ms at step 1 and 31.1 ms at step 2,
        // so step 2 is chosen.
        int next = step + 1;
        while (next + 1 < VORT_SCALE_STEP_COUNT && areaMs(ms, step, next) > targetMs)
            next++;
        // On the last step, next starts one past the table; this brings it back.
        return std::min(next, VORT_SCALE_STEP_COUNT - 1);
    }
    // At step 2, 20 ms predicts 27.9 ms one step up, or 32.1 ms with the margin, which fits 33.3
    // ms.
    if (step > 0 && areaMs(ms, step, step - 1) * VORT_SCALE_MARGIN <= targetMs)
        return step - 1;
    return step;
}

int vortScaleStepOf(float scale)
{
    int best = 0;
    // The strict comparison keeps the larger scale on a tie.
    for (int i = 1; i < VORT_SCALE_STEP_COUNT; i++)
        if (std::fabs(VORT_SCALE_STEPS[i] - scale) < std::fabs(VORT_SCALE_STEPS[best] - scale))
            best = i;
    return best;
}

float vortScaleRunScale(const VortScaleRun &run)
{
    return run.automatic ? VORT_SCALE_STEPS[run.step] : run.fixed;
}

void vortScaleRunFrame(VortScaleRun *run, float frameMs)
{
    if (!run->automatic)
        return;
    // The index stays in range because the count returns to 0 as soon as the window is full.
    run->window[run->count++] = frameMs;
    run->windowMs += frameMs;
    bool whole = run->count == VORT_SCALE_WINDOW;
    // Three frames of 400 ms close the window at 1200 ms.
    bool lasting = run->count >= VORT_SCALE_MIN_WINDOW && run->windowMs >= VORT_SCALE_WINDOW_MS;
    if (!whole && !lasting)
        return;
    run->step = vortNextScaleStep(run->window, run->count, run->step, run->targetMs);
    // Cleared even when the step stays, so the next decision uses fresh times only.
    run->count = 0;
    run->windowMs = 0.0f;
}

void vortCountFrame(VortFrameStats *stats, float scale, double start, double end)
{
    if (stats->frames++ == 0)
        stats->start = start;
    stats->end = end;
    stats->minScale = std::min(stats->minScale, scale);
    stats->maxScale = std::max(stats->maxScale, scale);
}

std::string vortStatsLine(const VortFrameStats &stats)
{
    double seconds = stats.end - stats.start;
    // Guards against dividing by zero when no time has passed.
    double fps = stats.frames > 0 && seconds > 0.0 ? stats.frames / seconds : 0.0;
    float low = stats.frames > 0 ? stats.minScale : 1.0f, high = stats.frames > 0 ? stats.maxScale : 1.0f;
    char text[120];
    snprintf(text, sizeof text, "stats: %ld %s, %.1f fps, scale %.2f-%.2f", stats.frames,
             stats.frames == 1 ? "frame" : "frames", fps, low, high);
    return text;
}

bool vortParseScale(const char *name, const char *text, VortScaleRun *run, std::string *error)
{
    double scale = 0.0;
    if (strcmp(text, "auto") == 0) {
        // The fixed scale and the current step are left as they were.
        run->automatic = true;
        return true;
    }
    if (!vortParseNumber(text, &scale) || scale < VORT_MIN_PICTURE_SCALE || scale > 1.0) {
        *error = std::string(name) + " is auto or a number from 0.25 to 1, not " + text;
        return false;
    }
    run->automatic = false;
    run->fixed = (float)scale;
    return true;
}

bool vortParseTargetFps(const char *name, const char *text, VortScaleRun *run, std::string *error)
{
    double fps = 0.0;
    if (!vortParseNumber(text, &fps) || fps <= 0.0 || fps > 1000.0) {
        *error = std::string(name) + " is a frame rate above 0 and at most 1000, not " + text;
        return false;
    }
    run->targetMs = 1000.0f / (float)fps;
    return true;
}

bool vortScaleFromEnvironment(VortScaleRun *run, std::string *error)
{
    const char *scale = getenv("VORT_SCALE");
    const char *fps = getenv("VORT_TARGET_FPS");
    // VORT_SCALE is applied first, so the run already holds it if VORT_TARGET_FPS is then refused.
    return (!scale || vortParseScale("VORT_SCALE", scale, run, error)) &&
           (!fps || vortParseTargetFps("VORT_TARGET_FPS", fps, run, error));
}
