// Progress bar and summary of vort-capture.
#include "programs/vort-capture/progress.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <unistd.h>

// Turns the count of drawn frames into a progress bar, an estimate of the whole run and a closing
// summary, all on standard error. startProgress sets the clock and the cost table and has to come
// first, since showProgress measures the pace from both. Each showProgress call first gives the
// one-time estimate its chance, then redraws the bar if there is a terminal and enough time has
// passed. finishProgress stores the time taken, which the estimate can later be compared with.
constexpr int BAR_WIDTH = 30;

static double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Minutes are rounded, but hours and the minutes after them are cut off: 6720 s is 1 whole hour,
// and 112 minutes modulo 60 leaves 52, giving "1 h 52 min".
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

std::string progressLine(long done, long total, double patterns, double seconds, double left)
{
    // Multiplying before dividing keeps the whole-number division useful: 45 of 120 frames gives
    // 1350 / 120, so 11 marks. A run of no frames shows a full bar instead of dividing by zero.
    int filled = total > 0 ? (int)(BAR_WIDTH * done / total) : BAR_WIDTH;
    std::string bar = "[" + std::string(filled, '#') + std::string(BAR_WIDTH - filled, '.') + "]";
    char text[200];
    if (left >= 0.0 && seconds > 0.0)
        snprintf(text, sizeof text, "%s %ld/%ld frames  pattern %.2f  %.1f fps  %s left", bar.c_str(), done,
                 total, patterns, done / seconds, durationText(left).c_str());
    else
        snprintf(text, sizeof text, "%s %ld/%ld frames  pattern %.2f", bar.c_str(), done, total, patterns);
    return text;
}

double secondsLeft(const std::vector<double> &costs, long done, long total, double seconds)
{
    if (done <= 0 || seconds <= 0.0)
        return -1.0;
    if (done >= total)
        return 0.0;
    // With done between 1 and total - 1 by now, the size check is what keeps costs[done] and
    // costs[total] inside the table.
    if ((long)costs.size() != total + 1 || costs[done] <= 0.0)
        return seconds / done * (total - done);
    // With totals {0, 1, 2, 6}, 2 of 3 frames done in 4 s leave 4 / 2 * (6 - 2) = 8 s, where
    // counting frames alike would say 2 s.
    return seconds / costs[done] * (costs[total] - costs[done]);
}

std::string estimateLine(long done, long total, double whole, const std::string &shorter)
{
    return "vort-capture: " + std::to_string(total) + " frames take about " + durationText(whole) +
           " (judged by the first " + std::to_string(done) + " and what each part of the show costs to draw)" +
           "; for a shorter run, " + shorter;
}

// Once the first frames have been watched long enough: the whole run's time, written when long.
static void estimate(Progress *progress, long done, double seconds)
{
    if (progress->estimated || seconds < PROGRESS_ESTIMATE_AFTER || done < PROGRESS_ESTIMATE_FRAMES)
        return;
    // Set even when the estimate proves too short for a line, so it is made once and its figures
    // stay available for the later check.
    progress->estimated = true;
    progress->estimate = seconds + secondsLeft(progress->costs, done, progress->total, seconds);
    progress->estimatedAt = done;
    progress->estimatedAfter = seconds;
    if (progress->estimate < PROGRESS_ESTIMATE_WORTH)
        return;
    // The bar has no line break after it, so it is wiped before the message takes its row.
    clearProgress(progress);
    fprintf(stderr, "%s\n", estimateLine(done, progress->total, progress->estimate, progress->shorter).c_str());
}

void startProgress(Progress *progress, const std::vector<double> &costs, const std::string &shorter)
{
    progress->total = costs.empty() ? 0 : (long)costs.size() - 1;
    progress->costs = costs;
    progress->shorter = shorter;
    progress->bar = isatty(STDERR_FILENO) == 1;
    progress->startSeconds = now();
    progress->lastDrawn = -1.0;
}

void showProgress(Progress *progress, long done, double patterns)
{
    double t = now();
    double seconds = t - progress->startSeconds;
    estimate(progress, done, seconds);
    // The last frame passes the time limit, so the bar can end full.
    if (!progress->bar || (t - progress->lastDrawn < 0.1 && done < progress->total))
        return;
    progress->lastDrawn = t;
    double left = secondsLeft(progress->costs, done, progress->total, seconds);
    // The carriage return goes back over the old bar, and the escape sequence erases what a longer
    // one left behind.
    fprintf(stderr, "\r%s\033[K", progressLine(done, progress->total, patterns, seconds, left).c_str());
    fflush(stderr);
}

void finishProgress(Progress *progress, long done, const std::string &what)
{
    double seconds = now() - progress->startSeconds;
    progress->finishedSeconds = seconds;
    clearProgress(progress);
    fprintf(stderr, "vort-capture: %ld %s drawn in %.1f s (%.1f fps)%s\n", done, done == 1 ? "frame" : "frames", seconds,
            seconds > 0.0 ? done / seconds : 0.0, what.c_str());
}

void clearProgress(const Progress *progress)
{
    if (progress->bar)
        fprintf(stderr, "\r\033[K");
}
