// Progress bar and summary of vort-capture.
#include "tools/capture/progress.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

constexpr int BAR_WIDTH = 30;

static double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string progressLine(long done, long total, double patterns, double seconds)
{
    int filled = total > 0 ? (int)(BAR_WIDTH * done / total) : BAR_WIDTH;
    std::string bar = "[" + std::string(filled, '#') + std::string(BAR_WIDTH - filled, '.') + "]";
    double fps = seconds > 0.0 ? done / seconds : 0.0;
    char text[200];
    if (fps > 0.0)
        snprintf(text, sizeof text, "%s %ld/%ld frames  pattern %.2f  %.1f fps  %.0f s left", bar.c_str(), done,
                 total, patterns, fps, (total - done) / fps);
    else
        snprintf(text, sizeof text, "%s %ld/%ld frames  pattern %.2f", bar.c_str(), done, total, patterns);
    return text;
}

std::string estimateLine(long done, long total, double seconds)
{
    double minutes = seconds / done * total / 60.0;
    char text[300];
    snprintf(text, sizeof text,
             "vort-capture: %ld frames at the pace of the first %ld take about %.0f minute%s; for a shorter run, "
             "lower --fps, a smaller --mode or a stretch with --from/--to",
             total, done, minutes < 1.0 ? 1.0 : minutes, minutes < 1.5 ? "" : "s");
    return text;
}

// Once the first frames have been watched long enough: the whole run's time, when it is long.
static void estimate(Progress *progress, long done, double seconds)
{
    if (progress->estimated || seconds < PROGRESS_ESTIMATE_AFTER || done < PROGRESS_ESTIMATE_FRAMES)
        return;
    progress->estimated = true;
    if (seconds / done * progress->total < PROGRESS_ESTIMATE_WORTH)
        return;
    clearProgress(progress);
    fprintf(stderr, "%s\n", estimateLine(done, progress->total, seconds).c_str());
}

void startProgress(Progress *progress, long total)
{
    progress->total = total;
    progress->bar = isatty(STDERR_FILENO) == 1;
    progress->startSeconds = now();
    progress->lastDrawn = -1.0;
}

void showProgress(Progress *progress, long done, double patterns)
{
    double t = now();
    estimate(progress, done, t - progress->startSeconds);
    if (!progress->bar || (t - progress->lastDrawn < 0.1 && done < progress->total))
        return;
    progress->lastDrawn = t;
    fprintf(stderr, "\r%s\033[K", progressLine(done, progress->total, patterns, t - progress->startSeconds).c_str());
    fflush(stderr);
}

void finishProgress(Progress *progress, long done, const std::string &what)
{
    double seconds = now() - progress->startSeconds;
    clearProgress(progress);
    fprintf(stderr, "vort-capture: %ld %s drawn in %.1f s (%.1f fps)%s\n", done, done == 1 ? "frame" : "frames", seconds,
            seconds > 0.0 ? done / seconds : 0.0, what.c_str());
}

void clearProgress(const Progress *progress)
{
    if (progress->bar)
        fprintf(stderr, "\r\033[K");
}
