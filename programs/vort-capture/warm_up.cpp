// Warm-up frames: their viewports and their share of a run's time.
#include "programs/vort-capture/warm_up.h"

#include "flashes/flash_limiter.h"
#include "render/view.h"

#include <GL/gl.h>
#include <chrono>
#include <cstdio>

// Keeps the time spent on warm-up frames apart from the rest of a run. enterWarmUp runs before
// each frame and holds its state in the caller's WarmUp: since marks an open stretch, and closing
// the stretch adds its length to seconds. warmUpShare turns these totals into text, so a stretch
// still open is missing from its time.
double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string frameCount(long n)
{
    return std::to_string(n) + (n == 1 ? " frame" : " frames");
}

bool warmUpInFull(const CaptureOptions &options)
{
    return options.drawPreroll || !options.flashesPath.empty() || vortGentle;
}

void enterWarmUp(const CaptureOptions &options, bool warmUp, WarmUp *warm)
{
    bool inside = warm->since >= 0.0;
    vortSetTinyViewports(warmUp && !warmUpInFull(options));
    if (warmUp)
        warm->frames++;
    // Frames inside a stretch stop here, so glFinish runs just at its two edges, where it keeps
    // queued drawing from being timed on the wrong side.
    if (warmUp == inside)
        return;
    glFinish();
    if (warmUp) {
        warm->since = steadySeconds();
    } else {
        warm->seconds += steadySeconds() - warm->since;
        warm->since = -1.0;
    }
}

std::string warmUpShare(const WarmUp &warm, double seconds)
{
    if (!warm.frames)
        return "";
    char text[120];
    snprintf(text, sizeof text, "; drawn, not written: %s in %.1f s (%.0f %%)", frameCount(warm.frames).c_str(),
             warm.seconds, seconds > 0.0 ? 100.0 * warm.seconds / seconds : 0.0);
    return text;
}
