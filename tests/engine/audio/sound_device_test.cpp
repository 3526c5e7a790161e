// The sound layer on SDL's dummy audio driver: the end callback from the audio thread, the
// smoothness of the live clock, and the error codes of misuse.
#include "audio/file.h"
#include "audio/sound_device.h"
#include "tests/engine/audio/track_fixture.h"

#include <SDL.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {
struct EndRecord {
    std::atomic<int> calls{0};
    std::atomic<bool> nullData{false};
    std::atomic<bool> otherThread{false};
    std::thread::id mainThread = std::this_thread::get_id();
};
EndRecord endRecord;

int recordEnd(SoundStream *, void *data, int, int user)
{
    endRecord.calls += 1;
    endRecord.nullData = data == nullptr && user == 7;
    endRecord.otherThread = std::this_thread::get_id() != endRecord.mainThread;
    return 1;
}

// A device-backed stream of the given track, playing; the bytes stay alive in `data`.
struct LiveStream {
    char *data = nullptr;
    SoundStream *stream = nullptr;
    LiveStream(const std::string &path, unsigned mode)
    {
        EXPECT_EQ(vortSoundInit(44100, 4, VORT_SOUND_ACCURATE_LEVELS), 1) << vortSoundError();
        data = vortReadFile(path.c_str());
        stream = vortStreamOpen(data, mode | VORT_STREAM_MEMORY, 0, (int)vortFileSize(path.c_str()));
        EXPECT_NE(stream, nullptr);
    }
    ~LiveStream()
    {
        vortStreamClose(stream);
        vortSoundClose();
        free(data);
    }
};

double secondsNow()
{
    return (double)SDL_GetPerformanceCounter() / (double)SDL_GetPerformanceFrequency();
}
}

TEST(SoundDevice, EndCallbackComesOnceFromTheAudioThread)
{
    LiveStream live(writeSineTrack(0.3, 330.0, 0.5f), 0);
    ASSERT_NE(live.stream, nullptr);
    vortStreamSetEndCallback(live.stream, recordEnd, 7);
    ASSERT_GE(vortStreamPlay(-1, live.stream, nullptr, 0), 0);
    // Generous limits: the dummy device may run late on a busy machine, but it does run.
    double deadline = secondsNow() + 20.0;
    while (endRecord.calls == 0 && secondsNow() < deadline)
        SDL_Delay(5);
    SDL_Delay(300);
    EXPECT_EQ(endRecord.calls, 1);
    EXPECT_TRUE(endRecord.nullData);
    EXPECT_TRUE(endRecord.otherThread);
    EXPECT_EQ(vortStreamGetTime(live.stream), 300);
}

// Reads the live clock as fast as a very fast renderer would. Whatever the device does, the
// position must never go back and never advance faster than the catch-up rate allows for the
// real time between two reads (plus the millisecond rounding); a whole device buffer is 23 ms.
TEST(SoundDevice, LiveClockNeverStepsBackOrJumps)
{
    LiveStream live(writeSineTrack(4.0, 110.0, 0.5f), 0);
    ASSERT_NE(live.stream, nullptr);
    ASSERT_GE(vortStreamPlay(-1, live.stream, nullptr, 0), 0);
    int previous = vortStreamGetTime(live.stream);
    double previousStart = secondsNow();
    int worst = 0, reads = 0;
    double worstAhead = 0.0; // how far a step ran ahead of the real time between its reads
    for (double end = previousStart + 1.5; secondsNow() < end; reads++) {
        SDL_Delay(1);
        double start = secondsNow();
        int now = vortStreamGetTime(live.stream);
        double allowedMs = (secondsNow() - previousStart) * 1000.0 * 1.5 + 1.0;
        ASSERT_GE(now, previous) << "read " << reads;
        ASSERT_LE(now - previous, allowedMs) << "read " << reads;
        worst = std::max(worst, now - previous);
        worstAhead = std::max(worstAhead, now - previous - (secondsNow() - previousStart) * 1000.0);
        previous = now;
        previousStart = start;
    }
    EXPECT_GT(previous, 0) << "the clock never moved";
    printf("live clock: %d reads, worst step %d ms (%.1f ms ahead of real time), last position %d ms\n", reads,
           worst, worstAhead, previous);
}

TEST(SoundDevice, MisuseSetsTheErrorCode)
{
    std::string track = writeSineTrack(0.2, 440.0, 0.5f);
    char *data = vortReadFile(track.c_str());
    int length = (int)vortFileSize(track.c_str());
    EXPECT_EQ(vortStreamOpen(data, VORT_STREAM_MEMORY, 0, length), nullptr);
    EXPECT_EQ(vortSoundError(), VORT_SOUND_NOT_INITIALISED);
    ASSERT_EQ(vortSoundInit(44100, 1, 0), 1);
    EXPECT_EQ(vortSoundInit(44100, 1, 0), 0);
    EXPECT_EQ(vortSoundError(), VORT_SOUND_ALREADY_INITIALISED);
    EXPECT_EQ(vortStreamOpen(data, 0, 0, length), nullptr) << "only streams from memory";
    EXPECT_EQ(vortSoundError(), VORT_SOUND_INVALID_PARAMETER);
    EXPECT_EQ(vortStreamOpen("\x01\x02garbage", VORT_STREAM_MEMORY, 0, 9), nullptr);
    EXPECT_EQ(vortSoundError(), VORT_SOUND_UNKNOWN_FORMAT);
    SoundStream *first = vortStreamOpen(data, VORT_STREAM_MEMORY, 0, length);
    SoundStream *second = vortStreamOpen(data, VORT_STREAM_MEMORY, 0, length);
    EXPECT_EQ(vortStreamPlay(-1, first, nullptr, 1), 0);
    EXPECT_EQ(vortStreamPlay(-1, second, nullptr, 1), -1) << "one channel only";
    EXPECT_EQ(vortSoundError(), VORT_SOUND_NO_CHANNEL);
    EXPECT_EQ(vortSoundSetPaused(5, 0), 0);
    EXPECT_EQ(vortSoundError(), VORT_SOUND_INVALID_PARAMETER);
    vortStreamClose(first);
    vortStreamClose(second);
    vortSoundClose();
    free(data);
}
