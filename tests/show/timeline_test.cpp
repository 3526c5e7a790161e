// The director's values at chosen moments of the show: flashes and cut-ins, clips, scenes, pump,
// the wall's pictures and the slide show's modes, with values worked out from the timeline.
#include "show/timeline.h"

#include "show/glow_look.h"

#include <cmath>
#include <gtest/gtest.h>

// Spectra with every level at zero and at one. Silent rows leave the timeline's own terms alone;
// loud rows show what the spectrum adds at its full level.
static const float SILENT[4] = {0, 0, 0, 0};
static const float LOUD[4] = {1, 1, 1, 1};

TEST(Timeline, FlashAndCutInFallInsideTheirOpenWindows)
{
    // The non-zero rows fit a flash of 1 - 2(t - start), with starts at 26, 28.25, 30.25 and
    // 32.25, and a cut-in of twice the flash once that has dropped below a half. At 26.3 the flash
    // is 1 - 0.6 = 0.4 and the cut-in 0.8, while at 26.25 the flash is exactly 0.5 and the cut-in
    // still 0. The rows at 26.0 and 28.25 expect 0, not 1: the starting moment lies outside its
    // window.
    const struct {
        float t, flash, cutIn;
    } cases[] = {
        {25.9f, 0, 0},   {26.0f, 0, 0},     {26.1f, 0.8f, 0},   {26.25f, 0.5f, 0}, {26.3f, 0.4f, 0.8f},
        {26.5f, 0, 0},   {28.25f, 0, 0},    {28.6f, 0.3f, 0.6f}, {30.5f, 0.5f, 0},  {30.6f, 0.3f, 0.6f},
        {32.7f, 0.1f, 0.2f}, {32.75f, 0, 0}, {27.0f, 0, 0},      {5.0f, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        FlashCut fc = showFlashCut(c.t);
        EXPECT_NEAR(fc.flash, c.flash, 1e-4f);
        EXPECT_NEAR(fc.cutIn, c.cutIn, 1e-4f);
    }
}

TEST(Timeline, ClipIndexFollowsItsWindows)
{
    // The rows fit k = trunc(6t + trunc(t)), taken modulo 2 from 3.75 and modulo 12 from 12 on: 91
    // gives 7, 182 gives 2, 140 gives 8. At 11.9 the 82 would give 10 modulo 12, so that row holds
    // the change to its place. At 26.3 k is 183, which would give 3, so the expected 7 can come
    // only from the cut-in.
    const struct {
        float t, cutIn;
        int clip;
    } cases[] = {
        {0.0f, 0, 0},    {3.7f, 0, 0},   // clip 0 alone at the opening
        {3.75f, 0, 1},   // k = trunc(22.5 + 3) = 25
        {4.0f, 0, 0},    {4.2f, 0, 1},  {11.9f, 0, 0},  // 71.4 + 11 = 82.4: clips 0 and 1 only
        {12.0f, 0, 0},   {12.2f, 0, 1}, {13.0f, 0, 7},  // 78 + 13 = 91
        {26.1f, 0, 2},   // 156.6 + 26 = 182.6
        {26.3f, 0.8f, 7}, {28.6f, 0.6f, 7},             // the cut-ins show clip 7
        {20.0f, 0.5f, 8},  // a cut-in level before 26 does not pick clip 7: 120 + 20 = 140
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t << " D = " << c.cutIn);
        EXPECT_EQ(showClipIndex(c.t, c.cutIn), c.clip);
    }
}

TEST(Timeline, HelicopterSceneInCutEighthsOfItsWindowsOnly)
{
    // The eighth is trunc(8 x the fraction of t): 23.3 lies in eighth 2 and shows the tank, 23.6
    // in eighth 4 and shows the helicopter. Rows on whole seconds, such as 24.0 and 34.0, check
    // that a window's end is already outside it.
    const struct {
        float t;
        bool helicopter;
    } cases[] = {
        {22.9f, false}, {23.0f, true},  {23.125f, false}, {23.3f, false}, {23.5f, true}, {23.6f, true},
        {23.75f, true}, {23.9f, true},  {24.0f, false},   {24.5f, false}, {25.0f, true}, {25.5f, false},
        {26.0f, false}, {26.75f, false}, {27.0f, true},   {33.95f, true}, {34.0f, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(showSceneAt(c.t), c.helicopter ? SHOW_HELICOPTER_SCENE : SHOW_TANK_SCENE) << "t = " << c.t;
}

TEST(Timeline, PumpPulsesWithTheBassAndIsRaisedEarly)
{
    // The boost fits 0.45 x (0.7 + 0.3 sin(3 pi t + phase)), where the phase is 0 for silence and
    // 1 for the loud spectrum. At 1.0 the sine is 0, leaving 0.7; at 5.125 it is about -0.821,
    // leaving 0.4536. By 12 the boost has gone, so both columns agree from there on. The two rows
    // at 16.0625 differ only in the flash, which at 0.5 halves the pump.
    const struct {
        float t, flash;
        const float *s;
        float pump, boosted;
    } cases[] = {
        {1.0f, 0, SILENT, 0.5f, 0.5f + 0.45f * 0.7f},
        {3.5f, 0, SILENT, 0.25f, 0.25f + 0.45f},  // the swell at its top: sin(10.5 pi) = 1
        {5.0f, 0, SILENT, 0.0f, 0.45f * 0.7f},
        {5.125f, 0, LOUD, 2.0f, 2.0f + 0.45f * 0.453643f},  // sin(4 pi t) = 1; sin(15.375 pi + 1)
        {11.5f, 0, SILENT, 0.0f, 0.45f * 1.0f * 0.75f},
        {12.0f, 0, SILENT, 0.0f, 0.0f},
        {16.0625f, 0, LOUD, 2.0f, 2.0f},
        {16.0625f, 0.5f, LOUD, 1.0f, 1.0f},
        {30.0f, 0, SILENT, 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        float pump = showPump(c.t, c.flash, c.s);
        EXPECT_NEAR(pump, c.pump, 1e-3f);
        // The boost is added to the pump just computed, so a wrong pump fails both checks.
        EXPECT_NEAR(showPumpBoost(c.t, pump, c.s), c.boosted, 1e-3f);
    }
}

// With a silent spectrum the spectrum-driven layers vanish and only the timeline's own ramps remain.
TEST(Timeline, SilentSpectrumLeavesOnlyTheTimelinesOwnRamps)
{
    // A step of 1/64 is exact in binary, so t carries no rounding error and lands precisely on
    // edges such as 3, 12 and 25.875.
    for (float t = 0.0f; t < 37.0f; t += 1.0f / 64.0f) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        FlashCut fc = showFlashCut(t);
        float pump = showPump(t, fc.flash, SILENT);
        float early = t < 3.0f ? 0.5f : (t < 4.0f ? 0.5f * (4.0f - t) : 0.0f);
        EXPECT_NEAR(pump, early, 1e-5f);
        if (t >= 12.0f) {
            EXPECT_EQ(showPumpBoost(t, pump, SILENT), pump);
        }
        ShowDrawList dark{};
        showDarkSlide(t, SILENT, &dark);
        EXPECT_EQ(dark.draws[0].alpha, 0.0f);
        EXPECT_EQ(showStretch(SILENT), 0.0f);
        // Windows in which the glow rises without any help from the spectrum. They are skipped, as
        // is any moment with a flash; elsewhere silence must leave the constant 0.2.
        bool burst = (t >= 12.0f && t < 12.5f) || (t >= 20.5f && t < 21.5f) || (t >= 25.875f && t < 26.0f) ||
                     (t >= 34.5f && t < 34.75f) || fc.flash > 0.0f;
        if (!burst) {
            EXPECT_NEAR(showGlowGain(t, fc.flash, SILENT), 0.2f, 1e-6f);
        }
    }
}

TEST(Timeline, SharpenGrainAndStretch)
{
    EXPECT_EQ(showSharpenThreshold(21.75f), 4.0f);
    EXPECT_NEAR(showSharpenThreshold(21.5f), 1.75f + 0.25f * sqrtf(0.5f), 1e-4f);
    EXPECT_NEAR(showSharpenThreshold(22.0f), 1.75f, 1e-4f);
    EXPECT_NEAR(showSharpenThreshold(1.0f), 2.0f, 1e-4f);
    // The three points fit sin(2 pi t) held at zero from below: 1 at a quarter, sin 30 degrees =
    // 0.5 at a twelfth, and 0 instead of -1 at three quarters.
    EXPECT_NEAR(showSharpenContrast(0.25f), 1.0f, 1e-4f);
    EXPECT_NEAR(showSharpenContrast(0.75f), 0.0f, 1e-4f);
    EXPECT_NEAR(showSharpenContrast(1.0f / 12.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(showGrain(0.0f, SILENT), 0.225f, 1e-5f);
    EXPECT_NEAR(showGrain(6.0f, SILENT), 0.1625f, 1e-5f);
    EXPECT_NEAR(showGrain(12.0f, LOUD), 0.2f, 1e-5f);
    const float pushed[4] = {0, 1, 1, 1}, held[4] = {0, 0, 1, 0.75f};
    EXPECT_NEAR(showStretch(pushed), 0.25f, 1e-6f);
    EXPECT_NEAR(showStretch(held), 0.0f, 1e-6f);
}

TEST(Timeline, SlideWallCellPictures)
{
    // 16t + |trunc(20t sin 1.3j)| + |trunc(14t cos 1.4i)| + |trunc(3 sin 1.6i)| + |trunc(5 cos 1.21j)| + n.
    const struct {
        // The picture is the sum above modulo 17. For the second row, i and j of 0 make the sines
        // 0 and the cosines 1, so the sum is 104 + 91 + 5 + 7 = 207, and 207 - 12 x 17 = 3. Rows
        // with negative i or j depend on the absolute values.
        float t;
        int i, j, n, slide;
    } cells[] = {
        {6.5f, -2, -1, 0, 9},    // 104 + 125 + 85 + 0 + 1 = 315
        {6.5f, 0, 0, 7, 3},      // 104 + 0 + 91 + 0 + 5 + 7 = 207
        {22.25f, 2, 1, 14, 4},   // 356 + 428 + 293 + 0 + 1 + 14 = 1092
        {7.0f, 1, -1, 5, 15},    // 112 + 134 + 16 + 2 + 1 + 5 = 270
    };
    for (const auto &c : cells)
        EXPECT_EQ(showWallSlide(c.t, c.i, c.j, c.n), c.slide) << "t " << c.t << " i " << c.i << " j " << c.j;
}

TEST(Timeline, SlideShowModes)
{
    const struct {
        float ts;
        SlideShowMode mode;
    } cases[] = {
        {3.9f, SLIDES_NONE},       {3.55f, SLIDES_FLASH},      {4.0f, SLIDES_VERTICAL},   {4.3f, SLIDES_HORIZONTAL},
        {12.0f, SLIDES_NONE},      {13.0f, SLIDES_NONE},       {16.1f, SLIDES_VERTICAL},  {20.2f, SLIDES_NONE},
        // The hole in jittered time swallows even the flash; just past it the flash is back.
        {20.5f, SLIDES_NONE},      {20.55f, SLIDES_NONE},      {21.0f, SLIDES_NONE},      {21.5f, SLIDES_FLASH},
        {25.4f, SLIDES_HORIZONTAL}, {25.5f, SLIDES_FLASH},     {25.8f, SLIDES_NONE},      {32.5f, SLIDES_FLASH},
        {32.8f, SLIDES_HORIZONTAL}, {33.0f, SLIDES_VERTICAL},
    };
    for (const auto &c : cases)
        EXPECT_EQ(showSlideShowMode(c.ts), c.mode) << "ts = " << c.ts;
}
