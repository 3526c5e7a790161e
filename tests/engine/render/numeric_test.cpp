// The shared generator, the ease, the 16-unit pulse and the table sine.
#include "render/numeric.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Numeric, GeneratorSequenceFromZero)
{
    // The expected numbers follow state = state * 69069 + 1 modulo 2^32: 0, 1, 69070, 475628535.
    // The result is the state shifted right by 17, so 1 and 69070 both give 0, and 475628535 gives
    // 3628.
    vortRandSeed = 0;
    EXPECT_EQ(vortRand(), 0);
    EXPECT_EQ(vortRandSeed, 1u);
    EXPECT_EQ(vortRand(), 0);
    EXPECT_EQ(vortRandSeed, 69070u);
    EXPECT_EQ(vortRand(), 3628);
    EXPECT_EQ(vortRandSeed, 475628535u);
    // vortFrand advances the same state.
    EXPECT_FLOAT_EQ(vortFrand(), (float)(3277404108.0 * 2.3293911438173694e-10));
    EXPECT_EQ(vortRand(), 5897);
}

TEST(Numeric, FrandSpansZeroToJustAboveOne)
{
    vortRandSeed = 1511872763u; // the next state is 0
    EXPECT_EQ(vortFrand(), 0.0f);
    // Twice the seed used above. That one times 69069 is -1 modulo 2^32, so this one gives -2, and
    // adding 1 leaves the largest state.
    vortRandSeed = 3023745526u; // the next state is 2^32 - 1
    float top = vortFrand();
    EXPECT_EQ(vortRandSeed, 0xFFFFFFFFu);
    EXPECT_GT(top, 1.0f);
    EXPECT_NEAR(top, 1.000466f, 1e-6);
    vortRandSeed = 12345;
    for (int i = 0; i < 10000; i++) {
        float x = vortFrand();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.000466f);
    }
}

TEST(Numeric, EaseClampsAndRampsByCosine)
{
    const struct {
        // Between 0 and 1 the curve is (1 - cos(pi * x)) / 2, so 0.25 gives (1 - 0.7071068) / 2 =
        // 0.1464466.
        float x, expected;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.1464466f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const auto &c : cases)
        EXPECT_NEAR(vortEase(c.x), c.expected, 1e-6) << "x = " << c.x;
}

TEST(Numeric, PulseGatesEachPeriodOfSixteen)
{
    const struct {
        // Within a period the value is 0 up to 7, climbs to 1 at 8, holds until 15 and falls to 0
        // at 16. Negative input wraps upwards: -0.75 is 15.25 and gives 0.75.
        float x, expected;
    } cases[] = {{0.0f, 0.0f},   {3.0f, 0.0f},   {6.99f, 0.0f},   {7.5f, 0.5f},  {8.0f, 1.0f},
                 {14.9f, 1.0f},  {15.25f, 0.75f}, {16.0f, 0.0f},  {23.5f, 0.5f}, {-1.0f, 1.0f},
                 {-0.75f, 0.75f}, {-8.5f, 0.5f},  {-16.0f, 0.0f}, {40.0f, 1.0f}};
    for (const auto &c : cases)
        EXPECT_NEAR(vortPulse16(c.x), c.expected, 1e-5) << "x = " << c.x;
}

TEST(Numeric, SinTableFollowsTheSine)
{
    EXPECT_EQ(vortSinTable(0.0f), 0.0f);
    EXPECT_NEAR(vortSinTable(0.25f), 1.0f, 1e-6);
    EXPECT_NEAR(vortSinTable(-0.25f), -1.0f, 1e-6);
    EXPECT_NEAR(vortSinTable(0.75f), -1.0f, 1e-6);
    EXPECT_NEAR(vortSinTable(1.25f), 1.0f, 1e-6);
    // Halfway between two entries is their mean.
    EXPECT_NEAR(vortSinTable(0.5f / 2048), 0.5 * sin(2 * M_PI / 2048), 1e-7);
    // The argument counts whole turns. The step does not divide the table spacing, so the loop
    // mostly tests interpolated values, whose error stays near 1e-6.
    for (float x = -2.0f; x < 2.0f; x += 0.0137f)
        ASSERT_NEAR(vortSinTable(x), sin(2 * M_PI * x), 1e-5) << "x = " << x;
}
