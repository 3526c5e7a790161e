// vort-capture's plans: the whole run's frame grid at moments written with a few decimals, the
// exact plans of moments and stretches, and the cut of a recording into segments of even cost.
#include "programs/vort-capture/plan.h"

#include <gtest/gtest.h>

// 17.95625 patterns is 102 s, frame 3060 at 30 frames a second: the frames before it are 0-3059.
TEST(CapturePlan, GridAtMomentsOnAFramesTime)
{
    struct Case {
        double patterns, fps;
        long before, at;
    } cases[] = {
        {17.95625, 30.0, 3060, 3060}, {2.9927083333, 30.0, 510, 510}, {0.0, 30.0, 0, 0},
        {17.95625, 10.0, 1020, 1020}, {17.96, 10.0, 1021, 1020}, {17.95, 10.0, 1020, 1019},
        {gridPatterns(12345, 60.0), 60.0, 12345, 12345},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gridFramesBefore(c.patterns, c.fps), c.before) << c.patterns << " at " << c.fps;
        EXPECT_EQ(gridFrameAt(c.patterns, c.fps), c.at) << c.patterns << " at " << c.fps;
    }
}

static CaptureOptions exactOptions()
{
    CaptureOptions o;
    o.exact = true;
    o.fps = 10.0;
    o.outDir = "/d";
    return o;
}

// Moments in any order: one pass over the run's frames up to the latest, each kept once.
TEST(CapturePlan, ExactMomentsInAnyOrder)
{
    CaptureOptions o = exactOptions();
    o.at = {gridPatterns(7, 10.0), gridPatterns(3, 10.0), gridPatterns(7, 10.0) + 0.001};
    ExactPlan plan = planExactFrames(o, 0.0, 0.0);
    ASSERT_EQ(plan.frames.size(), 8u);
    for (long n = 0; n < 8; n++) {
        EXPECT_EQ(plan.frames[n].kept, n == 3 || n == 7) << n;
        EXPECT_DOUBLE_EQ(plan.frames[n].patterns, gridPatterns(n, 10.0));
    }
    EXPECT_EQ(plan.frames[3].path, "/d/at_0.0528.png");
    ASSERT_EQ(plan.copies.size(), 1u);
    EXPECT_EQ(plan.copies[0].first, plan.frames[7].path);
}

// A stretch keeps the run's frames inside it, named from 0; a segment only its own of them.
TEST(CapturePlan, ExactStretchAndSegment)
{
    CaptureOptions o = exactOptions();
    double from = gridPatterns(5, 10.0) - 0.001, to = gridPatterns(9, 10.0);
    ExactPlan plan = planExactFrames(o, from, to);
    ASSERT_EQ(plan.frames.size(), 9u);
    for (long n = 0; n < 9; n++)
        EXPECT_EQ(plan.frames[n].kept, n >= 5) << n;
    EXPECT_EQ(plan.frames[5].path, "/d/frame_000000.png");
    EXPECT_EQ(plan.frames[8].path, "/d/frame_000003.png");
    o.segmentGiven = true;
    o.segmentFirst = 1;
    o.segmentLast = 2;
    plan = planExactFrames(o, from, to);
    ASSERT_EQ(plan.frames.size(), 8u);
    for (long n = 0; n < 8; n++)
        EXPECT_EQ(plan.frames[n].kept, n == 6 || n == 7) << n;
}

// Running totals of n frames each costing `each`.
static std::vector<double> running(long n, double each, double start = 0.0)
{
    std::vector<double> totals = {start};
    for (long k = 0; k < n; k++)
        totals.push_back(totals.back() + each);
    return totals;
}

// Later segments carry more warm-up, so they hold fewer frames; every frame is in one segment.
TEST(CapturePlan, SegmentsOfEvenCost)
{
    std::vector<double> kept = running(100, 10.0), warmUp = running(100, 1.0);
    std::vector<FrameSpan> spans = cutByCost(warmUp, kept, 4);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans.front().first, 0);
    EXPECT_EQ(spans.back().last, 99);
    for (size_t k = 1; k < spans.size(); k++) {
        EXPECT_EQ(spans[k].first, spans[k - 1].last + 1);
        EXPECT_LE(spans[k].last - spans[k].first, spans[k - 1].last - spans[k - 1].first);
    }
    double dearest = 0.0, cheapest = 1e9;
    for (const FrameSpan &s : spans) {
        double cost = warmUp[s.first] + kept[s.last + 1] - kept[s.first];
        dearest = std::max(dearest, cost), cheapest = std::min(cheapest, cost);
    }
    EXPECT_LT(dearest - cheapest, 25.0);
    // More segments than frames: one frame each.
    EXPECT_EQ(cutByCost(running(3, 1.0), running(3, 5.0), 8).size(), 3u);
}
