// The author's loop on the virtual clock: live and frozen positions wrap from its end to its
// start, the developer keys stay inside it, and a looping stream never ends the show.
#include "app/timer.h"
#include "audio/music.h"
#include "host/keys.h"
#include "host/startup.h"
#include "tests/engine/audio/track_fixture.h"

#include <gtest/gtest.h>

// About 2.1 patterns of music, played looping as vort plays it under --loop.
class LoopTest : public MusicTest {
protected:
    void SetUp() override
    {
        MusicTest::SetUp();
        vortUseVirtualTime(0);
        vortQuit = 0;
        vortFreezeClock(0.0f);
        track = writeSineTrack(12.0, 110.0, 0.5f);
        vortMusicUseVirtualOutput();
        vortMusicPlay(track.c_str(), 169.0f, 1);
        vortSetMusicLoop(1.0f, 1.5f);
    }
    void TearDown() override
    {
        vortSetMusicLoop(0.0f, 0.0f);
        vortFreezeClock(0.0f);
        MusicTest::TearDown();
    }
    static void playAt(double patterns) { vortMusicSetVirtualPosition(patterns * 16.0 / 169.0 * 60000.0); }
    std::string track;
};

// One stream millisecond, in patterns: seeks land on whole milliseconds.
static const float MS = 169.0f / 16.0f / 60000.0f;

TEST_F(LoopTest, LivePositionWrapsFromTheEndToTheStart)
{
    struct Case {
        double at;
        float expected;
    } cases[] = {
        {1.25, 1.25f}, {1.49, 1.49f}, {1.5002, 1.0f}, {1.75, 1.0f}, {0.5, 1.0f}, {2.0, 1.0f},
    };
    // The stream reports whole milliseconds, so the end itself is asked for just past it.
    for (const Case &c : cases) {
        playAt(c.at);
        EXPECT_NEAR(vortMusicTime(), c.expected, MS) << "at " << c.at;
        // A wrap moved the stream itself: the next frame reads the start too.
        EXPECT_NEAR(vortMusicTime(), c.expected, MS) << "again at " << c.at;
    }
}

TEST_F(LoopTest, FrozenStepsWrapAndStayFrozen)
{
    playAt(1.49);
    vortDeveloperKey(VORT_KEY_PAUSE);
    vortFreezeClock(1.5f - 2 * VORT_FREEZE_STEP);
    vortDeveloperKey(VORT_KEY_PAGE_DOWN);
    EXPECT_EQ(vortMusicTime(), 1.5f - VORT_FREEZE_STEP);
    vortDeveloperKey(VORT_KEY_PAGE_DOWN);
    EXPECT_EQ(vortMusicTime(), 1.0f);
    EXPECT_EQ(vortFreezeTime, 1.0f);
    // The frozen clock put the stream at the start as well.
    vortDeveloperKey(VORT_KEY_PAUSE);
    EXPECT_NEAR(vortMusicTime(), 1.0f, MS);
}

TEST_F(LoopTest, FrozenWrapToALoopFromZeroStaysFrozen)
{
    vortSetMusicLoop(0.0f, vortMusicLoopEnd);
    vortFreezeClock(1.5f);
    EXPECT_GT(vortMusicTime(), 0.0f);
    EXPECT_NE(vortFreezeTime, 0.0f);
    EXPECT_LT(vortFreezeTime, MS);
}

TEST_F(LoopTest, PageDownPastTheEndLandsAtTheStart)
{
    playAt(1.2);
    vortDeveloperKey(VORT_KEY_PAGE_DOWN);
    EXPECT_NEAR(vortMusicTime(), 1.0f, MS);
    vortDeveloperKey(VORT_KEY_HOME);
    EXPECT_NEAR(vortMusicTime(), 1.0f, MS);
}

TEST_F(LoopTest, TheEndOfTheMusicIsNeverReached)
{
    // A loop reaching past the music: the looping stream wraps to 0, which is before the loop.
    vortSetMusicLoop(vortMusicLoopStart, 5.0f);
    for (double seconds : {11.9, 12.0, 12.5, 30.0}) {
        vortMusicSetVirtualPosition(seconds * 1000.0);
        float position = vortMusicTime();
        EXPECT_GE(position, 1.0f - MS) << seconds;
        EXPECT_LT(position, 5.0f) << seconds;
    }
    EXPECT_EQ(vortQuit, 0);
}
