// The music layer on the virtual output: the clock in patterns, the frozen mode, seeking, loop wrap,
// the end of the show, the error texts, whole-file reading and the faults of bad music files.
#include "app/timer.h"
#include "audio/music.h"
#include "audio/sound_device.h"
#include "host/startup.h"
#include "tests/engine/audio/track_fixture.h"
#include "tests/support/message_catcher.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Plays a track of a low sine on the virtual output.
static void playTrack(double seconds, int loop)
{
    // With the 1024-sample window, bins are about 43 Hz apart, so 110 Hz falls near 2.55 and
    // lights mostly bins 2 and 3.
    std::string track = writeSineTrack(seconds, 110.0, 0.5f);
    ASSERT_FALSE(track.empty());
    // The virtual output is chosen before playing, so the position moves only when a test sets it
    // and no sound card is needed.
    vortMusicUseVirtualOutput();
    vortMusicPlay(track.c_str(), 169.0f, loop);
    ASSERT_NE(vortMusicStream, nullptr);
    ASSERT_GE(vortMusicChannel, 0);
}

// At 169 beats a minute and 16 beats to a pattern, one pattern lasts 5680.47 ms. The track runs 6
// seconds so that 5680 ms still lies inside it.
TEST_F(MusicTest, ClockTurnsMillisecondsIntoPatterns)
{
    playTrack(6.0, 0);
    struct Case {
        double ms;
        float patterns;
    } cases[] = {
        {0.0, 0.0f},
        {5680.0, (float)(5680.0 / 60000.0 * 169.0 * 0.0625)}, // one pattern, rounded down to a ms
        {1234.0, (float)(1234.0 / 60000.0 * 169.0 * 0.0625)},
    };
    // Exact equality holds only while the expected values use the same factors in double precision
    // and narrow to float last.
    for (const Case &c : cases) {
        vortMusicSetVirtualPosition(c.ms);
        EXPECT_EQ(vortMusicTime(), c.patterns) << c.ms;
    }
    // 5680 ms gives about 0.99992 patterns, so a clock read in whole milliseconds is still just
    // short of pattern 1.
    vortMusicSetVirtualPosition(5680.0);
    EXPECT_LT(vortMusicTime(), 1.0f);
    EXPECT_GT(vortMusicTime(), 0.9999f);
}

// While the clock is frozen, each vortMusicTime call returns the frozen value, sleeps 100 ms of
// virtual time and puts the stream back at that position.
TEST_F(MusicTest, FrozenClockHoldsItsPositionAndReplaysFromIt)
{
    playTrack(2.0, 1);
    vortUseVirtualTime(0);
    vortFreezeClock(0.125f);
    // 0.125 patterns is 710.06 ms, which the cast cuts to 710.
    int expectedMs = (int)(16.0 * 0.125 / 169.0 * 60000.0);
    for (int call = 1; call <= 3; call++) {
        // The stream is moved away before each read, so finding it at 710 ms afterwards shows that
        // the read itself put it back.
        vortMusicSetVirtualPosition(1500.0);
        EXPECT_EQ(vortMusicTime(), 0.125f);
        EXPECT_EQ(vortTicks(), 100u * call) << "each frozen frame sleeps 100 ms";
        EXPECT_EQ(vortStreamGetTime(vortMusicStream), expectedMs);
    }
    // The frozen spectrum is the one heard at that position.
    vortSpectrumUpdate();
    // The bins are copied because the next vortSpectrumUpdate overwrites the shared array.
    std::vector<float> frozen(vortSpectrum, vortSpectrum + 512);
    vortFreezeClock(0.0f);
    vortMusicSetVirtualPosition(expectedMs);
    vortSpectrumUpdate();
    EXPECT_EQ(std::vector<float>(vortSpectrum, vortSpectrum + 512), frozen);
    // Bin 3 is close to the 110 Hz tone. Without this check two silent spectra would also compare
    // equal.
    EXPECT_GT(frozen[3], 0.1f);
}

// The millisecond targets are truncated, not rounded: 1.0625 patterns is 6035.50 ms.
TEST_F(MusicTest, FreezeValueOfTheFrozenModeIsReturnedUnchanged)
{
    playTrack(2.0, 1);
    vortUseVirtualTime(0);
    struct Case {
        float freeze;
        int ms;
    } cases[] = {{2.5f, 14201}, {1.0625f, 6035}};
    // Reading twice shows that the value does not drift. The stream positions are 14201 % 2000 =
    // 201 and 6035 % 2000 = 35.
    for (const Case &c : cases) {
        vortFreezeClock(c.freeze);
        EXPECT_EQ(vortMusicTime(), c.freeze);
        EXPECT_EQ(vortMusicTime(), c.freeze);
        // Wrapped into the 2-second looping track.
        EXPECT_EQ(vortStreamGetTime(vortMusicStream), c.ms % 2000) << c.freeze;
    }
}

// Targets are cut to whole milliseconds, so 0.25 patterns, or 1420.12 ms, lands on 1420, and a
// negative target lands on 0. The 8-second track keeps 6035 ms short of its end.
TEST_F(MusicTest, SeekMovesTheStreamByWholeMilliseconds)
{
    playTrack(8.0, 0);
    struct Case {
        float patterns;
        int ms;
    } cases[] = {{0.25f, 1420}, {1.0625f, 6035}, {-0.5f, 0}, {0.0f, 0}};
    for (const Case &c : cases) {
        vortMusicSeek(c.patterns);
        EXPECT_EQ(vortStreamGetTime(vortMusicStream), c.ms) << c.patterns;
    }
    // This relies on the last case above having sought to 0.
    EXPECT_EQ(vortMusicTime(), 0.0f) << "seeking to 0 restarts the show";
    vortFreezeClock(0.5f);
    vortMusicSeek(0.1f);
    EXPECT_EQ(vortFreezeTime, 0.5f) << "seeking leaves the frozen position alone";
}

// Positions wrap by the track length: 2000 ms reads 0, 2250 reads 250 and 6001 reads 1 after three
// rounds. Passing the end of a looping track must leave vortQuit at 0.
TEST_F(MusicTest, LoopingStreamWrapsSampleExactlyAndNeverEnds)
{
    playTrack(2.0, 1);
    for (double ms : {1999.0, 2000.0, 2250.0, 6001.0}) {
        vortMusicSetVirtualPosition(ms);
        EXPECT_EQ(vortStreamGetTime(vortMusicStream), (int)ms % 2000) << ms;
    }
    EXPECT_EQ(vortQuit, 0);
}

// The quit flag is still 0 one millisecond before the end, turns 1 at 2000 ms and keeps that value
// however far the position moves on.
TEST_F(MusicTest, EndOfStreamQuitsExactlyOnce)
{
    playTrack(2.0, 0);
    vortMusicSetVirtualPosition(1999.0);
    EXPECT_EQ(vortQuit, 0);
    for (double ms : {2000.0, 2001.0, 3000.0}) {
        vortMusicSetVirtualPosition(ms);
        EXPECT_EQ(vortQuit, 1) << ms;
    }
    EXPECT_EQ(vortStreamGetTime(vortMusicStream), 2000) << "a finished stream stays at its end";
}

// The callback tells its two uses apart by the data pointer: non-null marks a sync point and
// leaves the show running, null means the end of the stream and sets vortQuit.
TEST_F(MusicTest, SyncPointsDoNotEndTheShow)
{
    int marker = 0;
    EXPECT_EQ(vortMusicCallback(nullptr, &marker, 4, 0), 1);
    EXPECT_EQ(vortQuit, 0);
    EXPECT_EQ(vortMusicCallback(nullptr, nullptr, 0, 0), 1);
    EXPECT_EQ(vortQuit, 1);
}

// Codes just outside the table, -1 and 19, share the fallback text. The comparison is exact,
// including the trailing space of code 12.
TEST(MusicErrors, EveryCodeHasItsText)
{
    struct Case {
        int code;
        const char *text;
    } cases[] = {
        {-1, "Unknown error"},
        {0, "No errors"},
        {1, "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first."},
        {2, "This command failed because FSOUND_Init was not called"},
        {3, "Error initializing output device."},
        {4, "The output device is already in use and cannot be reused."},
        {5, "Playing the sound failed."},
        {6, "Soundcard does not support the features needed for this soundsystem (16bit stereo output)"},
        {7, "Error setting cooperative level for hardware."},
        {8, "Error creating hardware sound buffer."},
        {9, "File not found"},
        {10, "Unknown file format"},
        {11, "Error loading file"},
        {12, "Not enough memory "},
        {13, "The version number of this file format is not supported"},
        {14, "An invalid parameter was passed to this function"},
        {15, "Tried to use an EAX command on a non EAX enabled channel or output."},
        {16, "Failed to allocate a new channel"},
        {17, "Recording not supported on this device"},
        {18, "Required Mediaplayer codec is not installed"},
        {19, "Unknown error"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(vortFmodErrorText(c.code), c.text) << c.code;
}

TEST(WholeFile, ReadsEveryByteAndItsLength)
{
    // The explicit length of 10 keeps the bytes after the embedded zero, where a plain C string
    // would stop at 3.
    std::string bytes("mp3\0\xff data", 10);
    std::string path = writeBytes("block.bin", bytes);
    char *block = vortReadFile(path.c_str());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block, bytes.size()), bytes);
    EXPECT_EQ(vortFileSize(path.c_str()), (long)bytes.size());
    // The block belongs to the caller and is released with free.
    free(block);
}

TEST(WholeFile, MissingFileIsReportedByPath)
{
    MessageCatcher catcher;
    // With this variable set, a reported error returns to the caller instead of ending the
    // process, so several failures can be checked in one test.
    setenv("FUCK_VORT", "1", 1);
    EXPECT_EQ(vortReadFile("data/none.mp3"), nullptr);
    EXPECT_EQ(vortFileSize("data/none.mp3"), 0);
    // A folder opens but cannot be read whole.
    EXPECT_EQ(vortReadFile("/tmp"), nullptr);
    unsetenv("FUCK_VORT");
    EXPECT_EQ(catcher.texts(), (std::vector<std::string>{"error opening file: data/none.mp3",
                                                         "error opening file: data/none.mp3",
                                                         "error reading file: /tmp"}));
}

// After a failed decode the layer must stay usable: no stream, channel -1, and a clock that reads
// 0 even after a seek.
TEST_F(MusicTest, UndecodableMusicIsReportedAndTheClockStandsAtZero)
{
    const struct {
        std::string bytes, reason;
    } cases[] = {
        {std::string(5000, 'x'), "no MPEG audio frames found"},
        {"", "the file is empty"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        std::string path = writeBytes("Bass2.mp3", c.bytes);
        MessageCatcher catcher;
        setenv("FUCK_VORT", "1", 1);
        vortMusicUseVirtualOutput();
        vortMusicPlay(path.c_str(), 169.0f, 0);
        unsetenv("FUCK_VORT");
        // The message is built from the path because the temporary folder has a new name on each
        // run.
        EXPECT_EQ(catcher.texts(), std::vector<std::string>{"error decoding music file: " + path + " (" + c.reason + ")"});
        EXPECT_EQ(vortMusicStream, nullptr);
        EXPECT_EQ(vortMusicChannel, -1);
        EXPECT_EQ(vortMusicTime(), 0.0f);
        vortMusicSeek(3.0f);
        EXPECT_EQ(vortMusicTime(), 0.0f);
        EXPECT_EQ(vortSpectrum[0], 0.0f);
        vortMusicStop();
    }
}

// A file that cannot be opened gives just the one message, with no decoding error after it.
TEST_F(MusicTest, MissingMusicIsReportedOnceAndPlaybackSkipped)
{
    MessageCatcher catcher;
    setenv("FUCK_VORT", "1", 1);
    vortMusicUseVirtualOutput();
    vortMusicPlay("data/no_such_track.mp3", 169.0f, 0);
    unsetenv("FUCK_VORT");
    EXPECT_EQ(catcher.texts(), std::vector<std::string>{"error opening file: data/no_such_track.mp3"});
    EXPECT_EQ(vortMusicStream, nullptr);
    EXPECT_EQ(vortMusicTime(), 0.0f);
}

// Without the override variable the same failure exits with code 1. The statement runs in a child
// process, so its changes to the output do not reach the other tests.
TEST(MusicDeathTest, UndecodableMusicEndsTheShow)
{
    std::string path = writeBytes("Bass2.mp3", "not an mp3 at all");
    EXPECT_EXIT(
        {
            vortMusicUseVirtualOutput();
            vortMusicPlay(path.c_str(), 169.0f, 0);
        },
        ::testing::ExitedWithCode(1), "error decoding music file: .*Bass2.mp3");
}

// No virtual output is chosen here, so playing has to open SDL audio, which fails for an unknown
// driver name. The variable is set inside the child process and needs no restoring.
TEST(MusicDeathTest, OutputThatCannotOpenEndsTheShowWithItsText)
{
    std::string path = writeSineTrack(0.5, 220.0, 0.5f);
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
            vortMusicPlay(path.c_str(), 169.0f, 0);
        },
        ::testing::ExitedWithCode(1), "Error initializing output device\\.");
}

TEST_F(MusicTest, OutputThatCannotOpenIsReportedOnceUnderTheOverride)
{
    std::string path = writeSineTrack(0.5, 220.0, 0.5f);
    MessageCatcher catcher;
    setenv("FUCK_VORT", "1", 1);
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    vortMusicPlay(path.c_str(), 169.0f, 0);
    // This test runs in the main process, so the driver is put back to dummy for the tests that
    // follow.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("FUCK_VORT");
    // This must stop the test on a mismatch, since the checks below index the first message.
    ASSERT_EQ(catcher.texts().size(), 1u);
    // The code's own text first, then what it is about and the way to run without a sound card.
    EXPECT_EQ(catcher.texts()[0].rfind("Error initializing output device.\nNo sound device could be opened.", 0), 0u)
        << catcher.texts()[0];
    EXPECT_NE(catcher.texts()[0].find("SDL_AUDIODRIVER=dummy"), std::string::npos);
    EXPECT_EQ(vortMusicStream, nullptr);
    EXPECT_EQ(vortMusicTime(), 0.0f);
}
