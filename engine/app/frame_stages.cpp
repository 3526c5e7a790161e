// The frame's stages on a steady clock, and the table and file they are read from.
#include "app/frame_stages.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

// Adds up elapsed time per stage in the shared vortStageClock, then summarises or saves the
// finished frames. vortStartStages comes first, since it sets the mark the first stretch is
// measured from; each stage change then adds to the open frame, and vortEndStageFrame moves that
// frame into the list. The table and the file work on the list handed to them, not on the clock.
// The names are indexed by VortStage, so their order must match the enum.
const char *const vortStageNames[VORT_STAGE_COUNT] = {
    "other",  "events", "director", "clips",  "scene",   "fire",    "sort",    "batch",  "switches",
    "reads",  "passes", "glow",     "magnify", "layers", "overlay", "finish", "present"};

static double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

VortStageClock vortStageClock;

static double clockNow()
{
    return vortStageClock.now ? vortStageClock.now() : steadySeconds();
}

VortStage vortEnterStageTimed(VortStage stage)
{
    VortStageClock &clock = vortStageClock;
    double now = clockNow();
    // The stretch goes to the stage being left: with FIRE current, a mark of 2.000 and now at
    // 2.003, FIRE gains 3 ms. += lets a stage entered several times in a frame add up.
    clock.frame.ms[clock.current] += (now - clock.mark) * 1000.0;
    clock.mark = now;
    VortStage previous = clock.current;
    clock.current = stage;
    return previous;
}

void vortStartStages()
{
    VortStageClock &clock = vortStageClock;
    clock.frames.clear();
    clock.frames.reserve(4096);
    clock.frame = VortStageFrame{};
    clock.current = VORT_STAGE_OTHER;
    // Read after the reserve, so that allocation is not charged to the first frame.
    clock.mark = clockNow();
    clock.on = true;
}

void vortStopStages()
{
    vortStageClock.on = false;
}

void vortEndStageFrame(float scale)
{
    VortStageClock &clock = vortStageClock;
    if (!clock.on)
        return;
    // Credits the last open stretch before the frame is copied; the mark it leaves is where the
    // next frame begins.
    vortEnterStageTimed(VORT_STAGE_OTHER);
    clock.frame.scale = scale;
    clock.frames.push_back(clock.frame);
    clock.frame = VortStageFrame{};
}

static double frameMs(const VortStageFrame &frame)
{
    double sum = 0.0;
    for (double ms : frame.ms)
        sum += ms;
    return sum;
}

// The mean and the 90th percentile (nearest rank) of one column; stage -1 is the whole frame.
static void columnFigures(const std::vector<VortStageFrame> &frames, int stage, double *mean, double *p90)
{
    std::vector<double> values;
    values.reserve(frames.size());
    double sum = 0.0;
    for (const VortStageFrame &f : frames) {
        values.push_back(stage < 0 ? frameMs(f) : f.ms[stage]);
        sum += values.back();
    }
    *mean = sum / (double)values.size();
    // Rounds 0.9 * n up, less one for the zero-based index: 10 frames give 8, the ninth smallest.
    // With no frames the index would wrap round.
    size_t rank = (values.size() * 9 + 9) / 10 - 1;
    std::nth_element(values.begin(), values.begin() + (long)rank, values.end());
    *p90 = values[rank];
}

std::string vortStageTable(const std::vector<VortStageFrame> &frames)
{
    double frameMean = 0.0, frameP90 = 0.0;
    columnFigures(frames, -1, &frameMean, &frameP90);
    char line[160];
    snprintf(line, sizeof line, "%-10s %9s %9s %7s\n", "stage", "mean ms", "p90 ms", "share");
    std::string table = line;
    // Each column is ranked on its own, so the stages' 90th percentiles need not add up to the
    // frame's.
    for (int s = 0; s < VORT_STAGE_COUNT; s++) {
        double mean = 0.0, p90 = 0.0;
        columnFigures(frames, s, &mean, &p90);
        double share = frameMean > 0.0 ? 100.0 * mean / frameMean : 0.0;
        snprintf(line, sizeof line, "%-10s %9.3f %9.3f %6.1f%%\n", vortStageNames[s], mean, p90, share);
        table += line;
    }
    snprintf(line, sizeof line, "%-10s %9.3f %9.3f %6.1f%%\n%ld frames, %.1f fps\n", "frame", frameMean, frameP90,
             100.0, (long)frames.size(), frameMean > 0.0 ? 1000.0 / frameMean : 0.0);
    return table + line;
}

bool vortWriteStageFrames(const std::string &path, const std::vector<VortStageFrame> &frames, std::string *error)
{
    FILE *file = fopen(path.c_str(), "w");
    if (!file) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    fputs("frame,scale,ms", file);
    for (const char *name : vortStageNames)
        fprintf(file, ",%s", name);
    fputc('\n', file);
    for (size_t n = 0; n < frames.size(); n++) {
        fprintf(file, "%ld,%.3f,%.3f", (long)n, frames[n].scale, frameMs(frames[n]));
        for (double ms : frames[n].ms)
            fprintf(file, ",%.3f", ms);
        fputc('\n', file);
    }
    bool written = !ferror(file);
    // fclose flushes what is still buffered, so its result counts too; it stands first in the &&
    // so the file is closed even after an earlier write error.
    written = fclose(file) == 0 && written;
    if (!written)
        *error = "cannot write " + path + ": " + strerror(errno);
    return written;
}
