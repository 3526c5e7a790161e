// The show's music: the track read whole into memory and played as one stream through the sound
// layer, the clock in patterns (live or frozen), seeking, the spectrum and the end of the show.
#include "audio/music.h"

#include "app/errors.h"
#include "app/run_state.h"
#include "app/timer.h"
#include "audio/mp3_decode.h"
#include "audio/sound_device.h"
#include "audio/spectrum.h"

#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

// Readers may index the spectrum before the music starts; they see silence then.
static float silence[VORT_SPECTRUM_BINS];
static VortClockRecord clockRecord = {0.0f, 0.0f, 0.0f, 0.0f, nullptr, -1, silence};
const VortClockRecord &vortClock = clockRecord;
const float &vortBpm = clockRecord.bpm;
const float &vortFreezeTime = clockRecord.freezeTime;
const float &vortMusicLoopStart = clockRecord.loopStart;
const float &vortMusicLoopEnd = clockRecord.loopEnd;
SoundStream *const &vortMusicStream = clockRecord.stream;
const int &vortMusicChannel = clockRecord.channel;
float *const &vortSpectrum = clockRecord.spectrum;

// The file's bytes, kept for the life of the stream.
static char *musicData = nullptr;

constexpr unsigned VORT_MUSIC_MODE_LOOP = VORT_STREAM_LOOP | VORT_STREAM_MEMORY | VORT_STREAM_ACCURATE_SEEK;
constexpr unsigned VORT_MUSIC_MODE_ONCE = VORT_STREAM_DEFAULT_FORMAT | VORT_STREAM_MEMORY | VORT_STREAM_ACCURATE_SEEK;
static_assert(VORT_MUSIC_MODE_LOOP == 0x28002, "the looping stream's open mode");
static_assert(VORT_MUSIC_MODE_ONCE == 0x28130, "the stream's open mode without the loop");
constexpr unsigned VORT_FREEZE_SLEEP_MS = 100;

void vortMusicInit(float bpm)
{
    clockRecord.bpm = bpm;
    if (vortSoundVersion() < 3.74f)
        vortFatal("FMOD: Wrong DLL version!");
    vortSoundSetOutput(VORT_SOUND_OUTPUT_SYSTEM);
    vortSoundSetDriver(VORT_SOUND_DRIVER_DEFAULT);
    if (!vortSoundInit(VORT_MIX_RATE, 32, VORT_SOUND_ACCURATE_LEVELS)) {
        int code = vortSoundError();
        vortSoundClose();
        // The code's own text names no sound device; the user also needs the way to run without one.
        if (code == VORT_SOUND_OUTPUT_FAILED)
            vortFatalf("%s\nNo sound device could be opened. To run without sound, start the program with "
                       "SDL_AUDIODRIVER=dummy in its environment.", vortFmodErrorText(code));
        else
            vortFatal(vortFmodErrorText(code));
    }
    vortSoundSetUnitActive(vortSoundSpectrumUnit(), 1);
}

// A file the decoder refused is reported in the decoder's own words; other failures by their code.
static const char *musicErrorText()
{
    int code = vortSoundError();
    return code == VORT_SOUND_UNKNOWN_FORMAT ? vortMp3Error() : vortFmodErrorText(code);
}

// Opens the stream over the file's bytes; an undecodable file is reported rather than left as a
// silent stream whose clock never moves (a sound layer that failed to start has been reported
// already). Null when there is no stream to play.
static SoundStream *openMusic(const char *path, int loop)
{
    musicData = vortReadFile(path);
    if (!musicData)
        return nullptr;
    long length = vortFileSize(path);
    SoundStream *stream = vortStreamOpen(musicData, loop ? VORT_MUSIC_MODE_LOOP : VORT_MUSIC_MODE_ONCE, 0, (int)length);
    if (!stream) {
        if (vortSoundError() != VORT_SOUND_NOT_INITIALISED)
            vortFatalf("error decoding music file: %s (%s)", path, musicErrorText());
        free(musicData);
        musicData = nullptr;
    }
    return stream;
}

double vortMusicLength(const char *path, float bpm)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm;
    if (data.empty() || !vortDecodeMp3(data.data(), data.size(), VORT_MIX_RATE, &pcm))
        return 0.0;
    return vortMsToPatterns(pcm.size() / 2.0 / VORT_MIX_RATE * 1000.0, bpm);
}

void vortMusicPlay(const char *path, float bpm, int loop)
{
    vortMusicInit(bpm);
    clockRecord.stream = openMusic(path, loop);
    if (clockRecord.stream) {
        vortStreamSetEndCallback(clockRecord.stream, vortMusicCallback, 0);
        vortStreamSetSyncCallback(clockRecord.stream, vortMusicCallback, 0);
        if (clockRecord.channel < 0) {
            clockRecord.channel = vortStreamPlay(-1, clockRecord.stream, nullptr, 1);
            vortSoundSetPaused(clockRecord.channel, 0);
        }
    }
    vortSpectrumUpdate();
}

// The stream position of a clock position, truncated to whole milliseconds.
static int patternsToMs(float position)
{
    return (int)vortPatternsToMs(position, vortBpm);
}

static bool outsideLoop(float position)
{
    return vortMusicLoopEnd != 0.0f && (position >= vortMusicLoopEnd || position < vortMusicLoopStart);
}

float vortMusicTime()
{
    if (vortFreezeTime == 0.0f) {
        // Without a stream (undecodable file under FUCK_VORT) the show stands at its start.
        if (!vortMusicStream)
            return 0.0f;
        double ms = vortStreamGetTime(vortMusicStream);
        float position = (float)vortMsToPatterns(ms, vortBpm);
        if (!outsideLoop(position))
            return position;
        vortMusicSeek(vortMusicLoopStart);
        return vortMusicLoopStart;
    }
    // A frozen position of 0 would mean live, so a loop from 0 holds the frozen clock just after it.
    if (outsideLoop(vortFreezeTime))
        clockRecord.freezeTime = vortMusicLoopStart != 0.0f ? vortMusicLoopStart : FLT_MIN;
    vortSleep(VORT_FREEZE_SLEEP_MS);
    if (vortMusicStream)
        vortStreamSetTime(vortMusicStream, patternsToMs(vortFreezeTime));
    return vortFreezeTime;
}

void vortMusicSeek(float position)
{
    if (vortMusicStream)
        vortStreamSetTime(vortMusicStream, patternsToMs(position));
}

void vortMusicStop()
{
    if (vortMusicStream)
        vortStreamClose(vortMusicStream);
    vortSoundClose();
    clockRecord.stream = nullptr;
    clockRecord.channel = -1;
    free(musicData);
    musicData = nullptr;
}

void vortSpectrumUpdate()
{
    clockRecord.spectrum = vortSoundSpectrum();
}

void vortUseSpectrum(float *bins)
{
    clockRecord.spectrum = bins;
}

void vortFreezeClock(float position)
{
    clockRecord.freezeTime = position;
}

void vortSetMusicLoop(float start, float end)
{
    clockRecord.loopStart = start;
    clockRecord.loopEnd = end;
}

int vortMusicCallback(SoundStream *, void *data, int, int)
{
    if (!data)
        vortQuit += 1;
    return 1;
}

const char *vortFmodErrorText(int code)
{
    static const char *const texts[] = {
        "No errors",
        "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
        "This command failed because FSOUND_Init was not called",
        "Error initializing output device.",
        "The output device is already in use and cannot be reused.",
        "Playing the sound failed.",
        "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
        "Error setting cooperative level for hardware.",
        "Error creating hardware sound buffer.",
        "File not found",
        "Unknown file format",
        "Error loading file",
        "Not enough memory ",
        "The version number of this file format is not supported",
        "An invalid parameter was passed to this function",
        "Tried to use an EAX command on a non EAX enabled channel or output.",
        "Failed to allocate a new channel",
        "Recording not supported on this device",
        "Required Mediaplayer codec is not installed",
    };
    if (code < 0 || code >= (int)(sizeof texts / sizeof texts[0]))
        return "Unknown error";
    return texts[code];
}

void vortMusicUseVirtualOutput()
{
    vortSoundUseVirtualOutput(1);
}

void vortMusicSetVirtualPosition(double milliseconds)
{
    vortSoundSetVirtualTime(milliseconds);
}
