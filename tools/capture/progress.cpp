// Progress bar and summary of vort-capture.
#include "tools/capture/progress.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <unistd.h>

// Draws a progress bar on standard error and works out the pace and time left from the frame count
// and a steady clock. startProgress must come first, because it sets the start time that later
// calls measure from; showProgress then runs as frames finish, writes the one-off estimate when
// due and redraws the bar, and finishProgress wipes it for the summary. The Progress struct
// carries the state between calls.
constexpr int BAR_WIDTH = 30;

static double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds and minutes are rounded, the hour form is cut down: 100 s gives "2 min", while 6770 s is
// 112.8 minutes and gives "1 h 52 min".
std::string durationText(double seconds)
{
    char text[40];
    if (seconds < 90.0)
        snprintf(text, sizeof text, "%.0f s", seconds);
    else if (seconds < 90.0 * 60.0)
        snprintf(text, sizeof text, "%.0f min", seconds / 60.0);
    else
        snprintf(text, sizeof text, "%d h %02d min", (int)(seconds / 3600.0), (int)std::fmod(seconds / 60.0, 60.0));
    return text;
}

std::string progressLine(long done, long total, double patterns, double seconds)
{
    // done must not exceed total: filled would pass BAR_WIDTH and the count of dots would go
    // negative. 45 of 120 frames give 30 * 45 / 120 = 11 marks and 19 dots.
    int filled = total > 0 ? (int)(BAR_WIDTH * done / total) : BAR_WIDTH;
    std::string bar = "[" + std::string(filled, '#') + std::string(BAR_WIDTH - filled, '.') + "]";
    double fps = seconds > 0.0 ? done / seconds : 0.0;
    char text[200];
    if (fps > 0.0)
        snprintf(text, sizeof text, "%s %ld/%ld frames  pattern %.2f  %.1f fps  %s left", bar.c_str(), done,
                 total, patterns, fps, durationText((total - done) / fps).c_str());
    else
        snprintf(text, sizeof text, "%s %ld/%ld frames  pattern %.2f", bar.c_str(), done, total, patterns);
    return text;
}

std::string estimateLine(long done, long total, double seconds, const std::string &shorter)
{
    double whole = seconds / done * total;
    return "vort-capture: " + std::to_string(total) + " frames at the pace of the first " + std::to_string(done) +
           " take about " + durationText(whole) + "; for a shorter run, " + shorter;
}

// Once the first frames have been watched long enough: the whole run's time, when it is long.
static void estimate(Progress *progress, long done, double seconds)
{
    if (progress->estimated || seconds < PROGRESS_ESTIMATE_AFTER || done < PROGRESS_ESTIMATE_FRAMES)
        return;
    // Set before the length test, so a short run is judged just once too: 20 frames in 5 s make
    // 200 take 50 s, under the minute that earns a line.
    progress->estimated = true;
    if (seconds / done * progress->total < PROGRESS_ESTIMATE_WORTH)
        return;
    clearProgress(progress);
    fprintf(stderr, "%s\n", estimateLine(done, progress->total, seconds, progress->shorter).c_str());
}

void startProgress(Progress *progress, long total, const std::string &shorter)
{
    progress->total = total;
    progress->shorter = shorter;
    progress->bar = isatty(STDERR_FILENO) == 1;
    progress->startSeconds = now();
    progress->lastDrawn = -1.0;
}

void showProgress(Progress *progress, long done, double patterns)
{
    double t = now();
    estimate(progress, done, t - progress->startSeconds);
    // The last frame skips the 0.1 s wait, so the bar ends full.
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
