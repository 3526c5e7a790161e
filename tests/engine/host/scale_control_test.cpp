// The picture scale's controller: its decision from a window of frame times, over a table of
// cases and over runs against a modelled machine whose frame cost is part fixed and part
// proportional to the picture's area; the run state; --stats' line; the option values.
#include "host/scale_control.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr float TARGET_MS = 1000.0f / 30.0f;

std::vector<float> steady(float ms)
{
    return std::vector<float>(VORT_SCALE_WINDOW, ms);
}

std::vector<float> withSpike(float ms, float spike)
{
    std::vector<float> window = steady(ms);
    window[VORT_SCALE_WINDOW / 2] = spike;
    return window;
}

// A machine whose frame costs fixedMs plus pixelMs at scale 1, shrinking with the area, with a
// deterministic jitter of up to `jitter` (a share of the cost) frame by frame.
struct Machine {
    float fixedMs;
    float pixelMs;
    float jitter;
    unsigned seed = 1;
    float frame(float scale)
    {
        seed = seed * 1103515245u + 12345u;
        float wobble = ((seed >> 16) % 2001) / 1000.0f - 1.0f;
        return (fixedMs + pixelMs * scale * scale) * (1.0f + jitter * wobble);
    }
};

// The step after each window of a run of `windows` windows on machine, from step 0.
std::vector<int> runSteps(Machine *machine, int windows, float targetMs)
{
    VortScaleRun run;
    run.targetMs = targetMs;
    std::vector<int> steps;
    for (int w = 0; w < windows; w++) {
        for (int f = 0; f < VORT_SCALE_WINDOW; f++)
            vortScaleRunFrame(&run, machine->frame(vortScaleRunScale(run)));
        steps.push_back(run.step);
    }
    return steps;
}

int changes(const std::vector<int> &steps, size_t from)
{
    int n = 0;
    for (size_t i = from + 1; i < steps.size(); i++)
        n += steps[i] != steps[i - 1];
    return n;
}

} // namespace

TEST(ScaleControl, DecisionTable)
{
    const int floor = VORT_SCALE_STEP_COUNT - 1;
    struct Case {
        const char *what;
        std::vector<float> window;
        int step;
        int expected;
    } cases[] = {
        // Three times too slow at 1: the area that fits is a third, scale 0.5 or below.
        {"steady slow jumps to the step that fits", steady(100.0f), 0, 4},
        {"just over the target: one step down", steady(34.0f), 0, 1},
        {"hopelessly slow: the floor", steady(1000.0f), 0, floor},
        {"slow at the floor stays there", steady(200.0f), floor, floor},
        {"steady fast: one step up", steady(10.0f), 4, 3},
        {"fast at 1 stays at 1", steady(5.0f), 0, 0},
        {"fits, but the step above would not: stays", steady(30.0f), 3, 3},
        {"one spike over a fitting window moves nothing", withSpike(28.0f, 400.0f), 2, 2},
        {"one spike over a fast window still steps up", withSpike(10.0f, 400.0f), 4, 3},
        {"one quick frame in a slow window still steps down", withSpike(50.0f, 1.0f), 0, 2},
        {"a short window of slow frames decides as a whole one", {400.0f, 420.0f, 410.0f}, 0, floor},
        {"one spike in a short window moves nothing", {28.0f, 400.0f, 28.0f}, 2, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vortNextScaleStep(c.window.data(), (int)c.window.size(), c.step, TARGET_MS), c.expected) << c.what;
}

TEST(ScaleControl, StepUpIsNeverUndoneByTheNextWindow)
{
    // Whatever the window's time, a step up lands where the same frames, grown with the area,
    // are under the target: the next window does not step back down.
    for (int step = 1; step < VORT_SCALE_STEP_COUNT; step++)
        for (float ms = 1.0f; ms < 60.0f; ms += 0.25f) {
            std::vector<float> window = steady(ms);
            if (vortNextScaleStep(window.data(), VORT_SCALE_WINDOW, step, TARGET_MS) != step - 1)
                continue;
            float ratio = VORT_SCALE_STEPS[step - 1] / VORT_SCALE_STEPS[step];
            std::vector<float> above = steady(ms * ratio * ratio);
            EXPECT_LE(vortNextScaleStep(above.data(), VORT_SCALE_WINDOW, step - 1, TARGET_MS), step - 1) << step << " " << ms;
        }
}

TEST(ScaleControl, SettlesWithoutFlappingAtABoundary)
{
    struct Case {
        Machine machine;
        float targetMs;
    } cases[] = {
        {{10.0f, 60.0f, 0.0f}, TARGET_MS},   // steady: 0.6 just fits
        {{10.0f, 60.0f, 0.08f}, TARGET_MS},  // the same with 8 % jitter
        {{20.0f, 400.0f, 0.05f}, TARGET_MS}, // too slow even at the floor
        {{8.0f, 250.0f, 0.05f}, TARGET_MS},  // slow, mostly pixels: about 0.3
        {{2.0f, 20.0f, 0.1f}, TARGET_MS},    // a fast one: stays at 1
    };
    for (Case &c : cases) {
        std::vector<int> steps = runSteps(&c.machine, 60, c.targetMs);
        EXPECT_LE(changes(steps, 10), 1) << c.machine.fixedMs << " + " << c.machine.pixelMs;
        int settled = steps.back();
        float scale = VORT_SCALE_STEPS[settled];
        float cost = c.machine.fixedMs + c.machine.pixelMs * scale * scale;
        // It holds the target where it can (else it sits at the floor), and does not sit on a step
        // far below what fits.
        if (settled < VORT_SCALE_STEP_COUNT - 1) {
            EXPECT_LE(cost, c.targetMs * (1.0f + c.machine.jitter));
        }
        if (settled > 0) {
            float up = VORT_SCALE_STEPS[settled - 1];
            EXPECT_GT((c.machine.fixedMs + c.machine.pixelMs * up * up) * 1.6f, c.targetMs);
        }
    }
}

TEST(ScaleControl, SceneThatHalvesTheCostStepsUpAndStaysThere)
{
    Machine machine{20.0f, 120.0f, 0.03f};
    std::vector<int> before = runSteps(&machine, 20, TARGET_MS);
    machine.fixedMs /= 2.0f;
    machine.pixelMs /= 2.0f;
    VortScaleRun run;
    run.step = before.back();
    std::vector<int> after;
    for (int w = 0; w < 30; w++) {
        for (int f = 0; f < VORT_SCALE_WINDOW; f++)
            vortScaleRunFrame(&run, machine.frame(vortScaleRunScale(run)));
        after.push_back(run.step);
    }
    EXPECT_LT(after.back(), before.back());
    for (size_t i = 1; i < after.size(); i++)
        EXPECT_LE(after[i], after[i - 1]) << "stepped down again after window " << i;
}

TEST(ScaleControl, DecidesAfterAWholeWindowOrASecondAndNotWhenFixed)
{
    // Frames of a given time, and the frame after which the first decision comes: a whole window
    // of quick frames, or as few slow ones as take a second, but never fewer than the least window.
    struct Case {
        float ms;
        int decidesAfter;
    } cases[] = {
        {10.0f, VORT_SCALE_WINDOW}, {99.0f, VORT_SCALE_WINDOW}, {100.0f, VORT_SCALE_WINDOW},
        {200.0f, 5}, {400.0f, VORT_SCALE_MIN_WINDOW}, {3000.0f, VORT_SCALE_MIN_WINDOW},
    };
    for (const Case &c : cases) {
        VortScaleRun run;
        run.step = 4;
        int decided = 0;
        for (int f = 1; f <= VORT_SCALE_WINDOW && decided == 0; f++) {
            vortScaleRunFrame(&run, c.ms);
            if (run.step != 4 || run.count == 0)
                decided = f;
        }
        EXPECT_EQ(decided, c.decidesAfter) << c.ms;
        EXPECT_EQ(run.count, 0) << c.ms;
    }

    VortScaleRun fixed;
    fixed.automatic = false;
    fixed.fixed = 0.6f;
    for (int f = 0; f < 3 * VORT_SCALE_WINDOW; f++)
        vortScaleRunFrame(&fixed, 1000.0f);
    EXPECT_EQ(vortScaleRunScale(fixed), 0.6f);
}

TEST(ScaleControl, StatsLine)
{
    VortFrameStats stats;
    EXPECT_EQ(vortStatsLine(stats), "stats: 0 frames, 0.0 fps, scale 1.00-1.00");
    // 274 frames over exactly 10 seconds, the first of them alone.
    vortCountFrame(&stats, 1.0f, 10.0, 10.1);
    EXPECT_EQ(vortStatsLine(stats), "stats: 1 frame, 10.0 fps, scale 1.00-1.00");
    vortCountFrame(&stats, 0.42f, 10.1, 10.2);
    double each = 9.8 / 272;
    for (int i = 0; i < 272; i++)
        vortCountFrame(&stats, 0.5f, 10.2 + i * each, 10.2 + (i + 1) * each);
    EXPECT_EQ(vortStatsLine(stats), "stats: 274 frames, 27.4 fps, scale 0.42-1.00");
}

TEST(ScaleControl, OptionValues)
{
    struct Case {
        const char *scale;
        bool ok;
        bool automatic;
        float fixed;
    } cases[] = {
        {"auto", true, true, 1.0f}, {"1", true, false, 1.0f},   {"0.25", true, false, 0.25f},
        {"0.6", true, false, 0.6f}, {"0.2", false, true, 1.0f}, {"1.5", false, true, 1.0f},
        {"0", false, true, 1.0f},   {"half", false, true, 1.0f}, {"nan", false, true, 1.0f},
        {"", false, true, 1.0f},
    };
    for (const Case &c : cases) {
        VortScaleRun run;
        std::string error;
        EXPECT_EQ(vortParseScale("--scale", c.scale, &run, &error), c.ok) << c.scale;
        EXPECT_EQ(run.automatic, c.automatic) << c.scale;
        EXPECT_EQ(run.fixed, c.fixed) << c.scale;
        if (!c.ok) {
            EXPECT_EQ(error, std::string("--scale is auto or a number from 0.25 to 1, not ") + c.scale);
        }
    }
    VortScaleRun run;
    std::string error;
    EXPECT_TRUE(vortParseTargetFps("--target-fps", "60", &run, &error));
    EXPECT_FLOAT_EQ(run.targetMs, 1000.0f / 60.0f);
    for (const char *bad : {"0", "-5", "1001", "fast", "inf"}) {
        EXPECT_FALSE(vortParseTargetFps("VORT_TARGET_FPS", bad, &run, &error)) << bad;
        EXPECT_EQ(error, std::string("VORT_TARGET_FPS is a frame rate above 0 and at most 1000, not ") + bad);
    }
}
