// The show's track as the build renders it (data/Bass2.mp3 in the run-time folder), played through
// the music layer: its length, and the low spectrum bins that the scenes read swinging with the
// kick from pattern 12 on; and the generator giving the same samples on every run.
#include "audio/music.h"
#include "audio/sound_device.h"
#include "host/startup.h"
#include "tests/engine/audio/track_fixture.h"
#include "tools/synth/arrangement.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

static double patternsToMs(double patterns)
{
    return patterns * 16.0 / 169.0 * 60000.0;
}

TEST_F(MusicTest, ShowTrackLastsThirtySevenPatternsAndEndsTheShow)
{
    vortMusicUseVirtualOutput();
    vortMusicPlay("data/Bass2.mp3", 169.0f, 0);
    ASSERT_NE(vortMusicStream, nullptr);
    vortMusicSetVirtualPosition(patternsToMs(36.9));
    EXPECT_EQ(vortQuit, 0);
    vortMusicSetVirtualPosition(patternsToMs(40.0));
    EXPECT_EQ(vortQuit, 1);
    EXPECT_NEAR(vortStreamGetTime(vortMusicStream), patternsToMs(37.0), 1.0);
}

// Frames at 30 per second, as vort-capture draws them: the first three of each beat see the kick,
// the rest see the gap before the next one.
TEST_F(MusicTest, LowBinsRiseOnEveryKickAndFallBetween)
{
    vortMusicUseVirtualOutput();
    vortMusicPlay("data/Bass2.mp3", 169.0f, 0);
    ASSERT_NE(vortMusicStream, nullptr);
    std::map<int, std::vector<float>> loudestBinPerBeat;
    for (double ms = patternsToMs(12.0); ms < patternsToMs(14.0); ms += 1000.0 / 30.0) {
        vortMusicSetVirtualPosition(ms);
        // The clock reads whole milliseconds, so the very first frame may land in beat 191.
        int beat = (int)(vortMusicTime() * 16.0f);
        if (beat < 12 * 16)
            continue;
        vortSpectrumUpdate();
        loudestBinPerBeat[beat].push_back(*std::max_element(vortSpectrum, vortSpectrum + 4));
    }
    ASSERT_EQ(loudestBinPerBeat.size(), 32u);
    for (const auto &[beat, frames] : loudestBinPerBeat) {
        ASSERT_GT(frames.size(), 6u);
        EXPECT_GT(*std::max_element(frames.begin(), frames.begin() + 3), 0.5f) << "kick of beat " << beat;
        EXPECT_LT(*std::min_element(frames.begin() + 3, frames.end()), 0.2f) << "after the kick of beat " << beat;
    }
}

// The build renders the track afresh each time: a second render in the same process must give the
// same samples, so no generator state outlives a render.
TEST(ShowTrackGenerator, RendersTheSameSamplesEveryRun)
{
    Bus first = renderSong(3.0), second = renderSong(3.0);
    ASSERT_EQ(first.frames(), 3 * 44100);
    EXPECT_EQ(first.left, second.left);
    EXPECT_EQ(first.right, second.right);
    EXPECT_GT(*std::max_element(first.left.begin(), first.left.end()), 0.1f) << "the intro is not silent";
}
