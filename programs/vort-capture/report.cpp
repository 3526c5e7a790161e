// The benchmark's section figures and the estimate's check.
#include "programs/vort-capture/report.h"

#include "programs/vort-capture/sections.h"
#include "programs/vort-capture/warm_up.h"

#include <GL/gl.h>
#include <cstdio>

// Times the sections of a benchmark and words its results. enterSection adds the time since the
// last change to the section being left, and adds to what that section already has if it is
// entered again. A closing call with section -1 must come before printBench, or the last section's
// time is missing. estimateCheck needs finishProgress to have run, for the time taken.
void enterSection(SectionTimes *times, int section)
{
    if (section == times->current)
        return;
    // Waits for the drawing already asked for, so that it is charged to the section being left and
    // not to the next one.
    glFinish();
    double now = steadySeconds();
    // Time spent at -1 is dropped, which keeps warm-up out of the figures.
    if (times->current >= 0)
        times->seconds[times->current] += now - times->since;
    times->current = section;
    times->since = now;
}

// ", scale 0.42-0.60" for a section drawn at those scales.
static std::string scaleSpan(const VortFrameStats &scales)
{
    char text[40];
    snprintf(text, sizeof text, ", scale %.2f-%.2f", scales.minScale, scales.maxScale);
    return text;
}

void printBench(const SectionTimes &times, double from, double to, double end, bool scaled)
{
    long drawn = 0;
    double seconds = 0.0;
    for (int s = 0; s < SHOW_SECTION_COUNT; s++)
        drawn += times.frames[s], seconds += times.seconds[s];
    printf("frames: %ld\nseconds: %.3f\n", drawn, seconds);
    for (int s = 0; s < SHOW_SECTION_COUNT; s++) {
        // A section without frames has no speed to show, and would divide by zero.
        if (!times.frames[s])
            continue;
        printf("section %s: %s, %.2f fps%s\n", captureSectionPart(s, from, to, end).c_str(), frameCount(times.frames[s]).c_str(),
               times.frames[s] / times.seconds[s], scaled ? scaleSpan(times.scales[s]).c_str() : "");
    }
    // Total frames over total time, not the mean of the sections' speeds: 100 frames in 1 s and
    // 100 in 4 s give 40 fps, not 62.5.
    printf("fps: %.2f\n", drawn / seconds);
}

std::string estimateCheck(const Progress &progress)
{
    if (!progress.estimated)
        return "";
    char text[160];
    snprintf(text, sizeof text, "vort-capture: estimated %.1f s after %s in %.1f s, took %.1f s\n", progress.estimate,
             frameCount(progress.estimatedAt).c_str(), progress.estimatedAfter, progress.finishedSeconds);
    return text;
}
