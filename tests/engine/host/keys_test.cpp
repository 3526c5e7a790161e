// Developer keys against the show's own track on the virtual output: seeking by patterns,
// freezing, fine steps and Escape.
#include "audio/music.h"
#include "host/keys.h"
#include "host/startup.h"
#include "show/music_track.h"

#include <gtest/gtest.h>

// A pattern is 16 beats. At 120 beats a minute, for example, one pattern would last 16 / 120 *
// 60000 = 8000 ms.
static double patternsToMs(double patterns)
{
    return patterns * 16.0 / VORT_MUSIC_BPM * 60000.0;
}

// The clock reads whole stream milliseconds: one of them, in patterns.
static const double MS_IN_PATTERNS = VORT_MUSIC_BPM / 16.0 / 60000.0;

// The track starts once for the suite, after the virtual output is selected. Each test starts live
// with the quit count cleared, but the music position carries over, so a test calls playAt before
// it relies on the clock.
class KeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        vortMusicUseVirtualOutput();
        vortMusicPlay(VORT_MUSIC_FILE, VORT_MUSIC_BPM, 0);
    }
    void SetUp() override
    {
        vortFreezeClock(0.0f);
        vortQuit = 0;
    }
    // Puts the live clock at a position in patterns, as the sound device would.
    static void playAt(double patterns) { vortMusicSetVirtualPosition(patternsToMs(patterns)); }
};

TEST_F(KeysTest, PageKeysJumpToNeighbouringPatternStarts)
{
    // Page up goes to the start of the previous pattern, not of the current one: 7.6 gives 7 - 1 =
    // 6. At 0.3 that would be -1, so it stops at 0.
    struct Case {
        double at;
        VortKey key;
        float expected;
    } cases[] = {
        {7.6, VORT_KEY_PAGE_UP, 6.0f}, {7.6, VORT_KEY_PAGE_DOWN, 8.0f}, {0.3, VORT_KEY_PAGE_UP, 0.0f},
        {12.01, VORT_KEY_PAGE_DOWN, 13.0f}, {20.9, VORT_KEY_HOME, 0.0f},
    };
    for (const Case &c : cases) {
        playAt(c.at);
        vortDeveloperKey(c.key);
        EXPECT_NEAR(vortMusicTime(), c.expected, MS_IN_PATTERNS) << "at " << c.at << " key " << c.key;
    }
}

TEST_F(KeysTest, PauseFreezesAndFineStepsMoveTheFrozenPosition)
{
    playAt(12.3);
    vortDeveloperKey(VORT_KEY_PAUSE);
    // Later checks are exact, so they build on the value really frozen, not on 12.3, which the
    // clock rounds to a millisecond.
    float frozen = vortFreezeTime;
    EXPECT_NEAR(frozen, 12.3f, MS_IN_PATTERNS);
    vortDeveloperKey(VORT_KEY_PAGE_DOWN);
    vortDeveloperKey(VORT_KEY_PAGE_DOWN);
    // The step is added twice, as the two key presses do, so that float rounding agrees.
    EXPECT_EQ(vortFreezeTime, frozen + VORT_FREEZE_STEP + VORT_FREEZE_STEP);
    vortDeveloperKey(VORT_KEY_PAGE_UP);
    EXPECT_EQ(vortFreezeTime, frozen + VORT_FREEZE_STEP);
    vortDeveloperKey(VORT_KEY_PAUSE);
    EXPECT_EQ(vortFreezeTime, 0.0f);
}

// A freeze time of 0 means the clock is live, so position 0 cannot be held.
TEST_F(KeysTest, PauseAtTheVeryStartCannotFreeze)
{
    playAt(0.0);
    vortDeveloperKey(VORT_KEY_PAUSE);
    EXPECT_EQ(vortFreezeTime, 0.0f);
}

TEST_F(KeysTest, EscapeQuitsLiveOrFrozenAndOtherKeysDoNothing)
{
    playAt(3.0);
    vortDeveloperKey(VORT_KEY_OTHER);
    EXPECT_EQ(vortQuit, 0);
    EXPECT_NEAR(vortMusicTime(), 3.0f, MS_IN_PATTERNS);
    vortDeveloperKey(VORT_KEY_ESCAPE);
    vortFreezeClock(3.0f);
    vortDeveloperKey(VORT_KEY_ESCAPE);
    // Each Escape counts, one pressed live and one frozen.
    EXPECT_EQ(vortQuit, 2);
}
