// How the glow looks at chosen moments: its gain with the bursts and the flash, the tint from the
// clamped pump and the end ramp, and the level it is added from.
#include "show/glow_look.h"

#include <gtest/gtest.h>

// Feeds pattern time, flash, pump and a four-bin spectrum to the glow functions and compares the
// results with tables of numbers. The gain is pinned first; the colour table then builds on its
// resting value of 0.2.
static const float SILENT[4] = {0, 0, 0, 0};
static const float LOUD[4] = {1, 1, 1, 1};

TEST(GlowLook, GainBurstsAndFlash)
{
    // Bursts fade quadratically onto the base of 0.2: from 12 the extra is 20 (1 - 2d)^2 at
    // distance d, so d = 0.25 gives 5. The flash row adds 15 F^5, with 0.4^5 = 0.01024.
    const struct {
        float t, flash;
        const float *s;
        float gain;
    } cases[] = {
        {5.0f, 0, SILENT, 0.2f},      {12.0f, 0, SILENT, 20.2f},   {12.25f, 0, SILENT, 5.2f},
        {12.5f, 0, SILENT, 0.2f},     {20.5f, 0, SILENT, 10.2f},   {21.0f, 0, SILENT, 2.7f},
        {21.5f, 0, SILENT, 0.2f},     {25.9375f, 0, SILENT, 5.2f}, {26.0f, 0, SILENT, 0.2f},
        {26.3f, 0.4f, SILENT, 0.2f + 15.0f * 0.01024f},            {34.5f, 0, SILENT, 20.2f},
        {34.75f, 0, SILENT, 0.2f},    {5.0f, 0, LOUD, 0.2f + 0.3f * 7.5f},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(showGlowGain(c.t, c.flash, c.s), c.gain, 1e-3f) << "t = " << c.t;
}

TEST(GlowLook, ColourIsTheClampedPumpTimesGainAndEndRamp)
{
    // The end ramp adds 1, 0.75 and 0.5 of itself to the gain of red, green and blue: halfway, at
    // 35.5, that is 0.5, 0.375 and 0.25.
    const struct {
        float t, pump;
        float colour[3];
    } cases[] = {
        {5.0f, 0.0f, {0.1875f * 0.2f, 0.1125f * 0.2f, 0.0375f * 0.2f}},
        {5.0f, 1.0f, {0.75f * 0.2f, 0.75f * 0.2f, 0.75f * 0.2f}},
        {35.5f, 0.0f, {0.1875f * 0.7f, 0.1125f * (0.375f + 0.2f), 0.0375f * (0.25f + 0.2f)}},
        {36.5f, 0.0f, {0.1875f * 1.2f, 0.1125f * 0.95f, 0.0375f * 0.7f}},
        {36.5f, -1.0f, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t << " P = " << c.pump);
        float colour[4];
        showGlowColour(c.t, c.pump, 0.0f, SILENT, colour);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(colour[i], c.colour[i], 1e-4f) << "channel " << i;
        EXPECT_EQ(colour[3], 1.0f);
    }
    EXPECT_NEAR(showGlowLevel(30.0f, 0.3f), 0.3f, 1e-6f);
    // This ramp is halfway to its 0.25 at 35.25, earlier than the colour's.
    EXPECT_NEAR(showGlowLevel(35.25f, 0.3f), 0.3f + 0.125f, 1e-4f);
    EXPECT_NEAR(showGlowLevel(36.0f, 0.0f), 0.25f, 1e-6f);
}
