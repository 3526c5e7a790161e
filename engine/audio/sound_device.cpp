// The sound layer over SDL2 audio: the device callback mixes the playing streams, each stream
// keeps the clock anchor of the last callback, and the main thread reads a smoothed position.
// Everything the audio thread touches is changed on the main thread under the device lock.
#include "audio/sound_device.h"

#include "audio/mp3_decode.h"
#include "audio/spectrum.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct SpectrumUnit {
    int active = 0;
};

struct SoundStream {
    std::vector<int16_t> pcm; // interleaved stereo
    int64_t frames = 0;
    bool loop = false;
    VortStreamCallback onEnd = nullptr;
    int endUser = 0;
    int channel = -1;
    bool paused = true;
    bool endRaised = false;
    // Shared with the audio thread. Positions count frames without wrapping: a looping stream's
    // place in its data is the position modulo its length.
    int64_t cursor = 0;        // next frame handed to the device
    double origin = 0.0;       // the last seek target: nothing before it is heard again
    double anchorPos = 0.0;    // frame heard at anchorCounter
    double anchorLimit = 0.0;  // the clock may not run past the frames already handed over
    uint64_t anchorCounter = 0;
    unsigned generation = 0;   // changed by every seek and start: the clock jumps instead of gliding
    // Main thread only: the position last reported.
    double shownPos = 0.0;
    uint64_t shownCounter = 0;
    unsigned shownGeneration = ~0u;
};

// A reported position may catch up with the device at most this much faster than real time.
constexpr double VORT_CLOCK_CATCH_UP = 1.5;
constexpr int VORT_DEVICE_BUFFER_FRAMES = 1024;

// The sound device's record: the output (a device or the virtual one) and its format, the
// channels mixed into it and the spectrum of the mix.
struct SoundDevice {
    bool useVirtualOutput = false;
    bool initialised = false;
    int lastError = VORT_SOUND_OK;
    SDL_AudioDeviceID device = 0;
    int mixRate = VORT_MIX_RATE;
    int deviceFrames = VORT_DEVICE_BUFFER_FRAMES;
    std::vector<SoundStream *> channels;
    SpectrumUnit fftUnit = {};
    float spectrumBins[VORT_SPECTRUM_BINS] = {};
};
static SoundDevice sound;

namespace {
// Holds the device lock, so the audio callback sees each change whole; a no-op without a device.
struct DeviceLock {
    DeviceLock()
    {
        if (sound.device)
            SDL_LockAudioDevice(sound.device);
    }
    ~DeviceLock()
    {
        if (sound.device)
            SDL_UnlockAudioDevice(sound.device);
    }
};
}

// Records the error code and hands back the failing call's result.
template <typename T>
static T failWith(int code, T result)
{
    sound.lastError = code;
    return result;
}

static double framesPerCount()
{
    return (double)sound.mixRate / (double)SDL_GetPerformanceFrequency();
}

static int64_t wrapFrame(const SoundStream *s, int64_t frame)
{
    int64_t f = frame % s->frames;
    return f < 0 ? f + s->frames : f;
}

static bool playing(const SoundStream *s)
{
    return s && !s->paused;
}

// ---- the audio thread ----

static void raiseEndOnce(SoundStream *s)
{
    if (s->loop || s->endRaised || s->anchorPos < (double)s->frames)
        return;
    s->endRaised = true;
    if (s->onEnd)
        s->onEnd(s, nullptr, 0, s->endUser);
}

// Adds the stream's next frames to the mix. The buffer handed over by the previous callback starts
// sounding now, so that is where the clock is anchored.
static void mixStream(SoundStream *s, int32_t *mix, int frames, uint64_t now)
{
    s->anchorPos = std::max((double)(s->cursor - sound.deviceFrames), s->origin);
    s->anchorLimit = std::max((double)s->cursor, s->origin);
    s->anchorCounter = now;
    for (int i = 0; i < frames; i++) {
        int64_t f = s->cursor + i;
        if (s->loop)
            f = wrapFrame(s, f);
        else if (f >= s->frames)
            break;
        mix[2 * i] += s->pcm[2 * f];
        mix[2 * i + 1] += s->pcm[2 * f + 1];
    }
    s->cursor += frames;
}

static void fillDevice(void *, Uint8 *out, int bytes)
{
    static std::vector<int32_t> mix;
    int frames = bytes / 4;
    mix.assign((size_t)frames * 2, 0);
    uint64_t now = SDL_GetPerformanceCounter();
    for (SoundStream *s : sound.channels) {
        if (!playing(s))
            continue;
        mixStream(s, mix.data(), frames, now);
        raiseEndOnce(s);
    }
    int16_t *samples = (int16_t *)out;
    for (int i = 0; i < frames * 2; i++)
        samples[i] = (int16_t)std::clamp(mix[i], -32768, 32767);
}

// ---- library state ----

float vortSoundVersion()
{
    return VORT_SOUND_VERSION;
}

// Output and driver choices have no effect: SDL picks the platform's default device.
void vortSoundSetOutput(int) {}
void vortSoundSetDriver(int) {}

static bool openDevice(int rate)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = VORT_DEVICE_BUFFER_FRAMES;
    want.callback = fillDevice;
    sound.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!sound.device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sound.deviceFrames = have.samples;
    SDL_PauseAudioDevice(sound.device, 0);
    return true;
}

int vortSoundInit(int rate, int channelCount, unsigned)
{
    if (sound.initialised)
        return failWith(VORT_SOUND_ALREADY_INITIALISED, 0);
    if (rate <= 0 || channelCount <= 0)
        return failWith(VORT_SOUND_INVALID_PARAMETER, 0);
    sound.mixRate = rate;
    sound.channels.assign(channelCount, nullptr);
    if (!sound.useVirtualOutput && !openDevice(rate)) {
        sound.channels.clear();
        return failWith(VORT_SOUND_OUTPUT_FAILED, 0);
    }
    sound.initialised = true;
    return 1;
}

int vortSoundError()
{
    return sound.lastError;
}

void vortSoundClose()
{
    if (sound.device) {
        SDL_CloseAudioDevice(sound.device);
        sound.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    for (SoundStream *s : sound.channels)
        if (s)
            s->channel = -1;
    sound.channels.clear();
    sound.initialised = false;
}

void vortSoundUseVirtualOutput(int enabled)
{
    sound.useVirtualOutput = enabled != 0;
}

// ---- the clock ----

// Where the stream is heard at `now`: the last anchor advanced by real time, never beyond what
// the device has been given.
static double audibleFrames(const SoundStream *s, uint64_t now)
{
    double p = s->anchorPos + (double)(now - s->anchorCounter) * framesPerCount();
    return std::min(p, s->anchorLimit);
}

// The position the main thread reports: it never goes back within one generation and never runs
// ahead of real time by more than the catch-up rate, so late or bunched device callbacks show up
// as a short glide instead of a jump of a whole buffer.
static double shownFrames(SoundStream *s)
{
    if (sound.useVirtualOutput)
        return s->anchorPos;
    DeviceLock lock;
    uint64_t now = SDL_GetPerformanceCounter();
    double target = audibleFrames(s, now);
    if (s->shownGeneration != s->generation) {
        s->shownPos = target;
        s->shownGeneration = s->generation;
    } else {
        double allowed = (double)(now - s->shownCounter) * framesPerCount() * VORT_CLOCK_CATCH_UP;
        s->shownPos += std::clamp(target - s->shownPos, 0.0, allowed);
    }
    s->shownCounter = now;
    return s->shownPos;
}

// Makes `frame` (already wrapped or clamped) the place the stream is heard and fed from.
static void placeStream(SoundStream *s, double frame)
{
    DeviceLock lock;
    s->cursor = (int64_t)frame;
    s->origin = s->anchorPos = s->anchorLimit = frame;
    s->anchorCounter = SDL_GetPerformanceCounter();
    s->generation++;
}

static double streamFrame(const SoundStream *s, double unwrapped)
{
    if (s->loop)
        return std::fmod(unwrapped, (double)s->frames);
    return std::min(unwrapped, (double)s->frames);
}

static double framesAt(double milliseconds)
{
    return std::max(milliseconds, 0.0) * sound.mixRate / 1000.0;
}

int vortStreamGetTime(SoundStream *s)
{
    if (!s)
        return failWith(VORT_SOUND_INVALID_PARAMETER, 0);
    // The small bias keeps a position set in whole milliseconds reading back unchanged.
    return (int)(streamFrame(s, shownFrames(s)) * 1000.0 / sound.mixRate + 1e-6);
}

int vortStreamSetTime(SoundStream *s, int milliseconds)
{
    if (!s)
        return failWith(VORT_SOUND_INVALID_PARAMETER, 0);
    placeStream(s, streamFrame(s, framesAt(milliseconds)));
    return 1;
}

void vortSoundSetVirtualTime(double milliseconds)
{
    for (SoundStream *s : sound.channels) {
        if (!playing(s))
            continue;
        // Past the end of a stream that does not loop, the virtual device plays silence, as a
        // real one does; the reported time still stops at the end.
        double frame = framesAt(milliseconds);
        placeStream(s, s->loop ? streamFrame(s, frame) : frame);
        raiseEndOnce(s);
    }
}

// ---- streams and channels ----

SoundStream *vortStreamOpen(const char *data, unsigned mode, int offset, int length)
{
    if (!sound.initialised)
        return failWith<SoundStream *>(VORT_SOUND_NOT_INITIALISED, nullptr);
    // An empty range is handed to the decoder, which says that there is nothing to decode.
    if (!data || !(mode & VORT_STREAM_MEMORY) || offset < 0 || length < offset)
        return failWith<SoundStream *>(VORT_SOUND_INVALID_PARAMETER, nullptr);
    SoundStream *s = new SoundStream;
    if (!vortDecodeMp3((const unsigned char *)data + offset, (size_t)(length - offset), sound.mixRate, &s->pcm)) {
        delete s;
        return failWith<SoundStream *>(VORT_SOUND_UNKNOWN_FORMAT, nullptr);
    }
    s->frames = (int64_t)(s->pcm.size() / 2);
    s->loop = (mode & VORT_STREAM_LOOP) != 0;
    return s;
}

int vortStreamSetEndCallback(SoundStream *s, VortStreamCallback callback, int user)
{
    if (!s)
        return failWith(VORT_SOUND_INVALID_PARAMETER, 0);
    DeviceLock lock;
    s->onEnd = callback;
    s->endUser = user;
    return 1;
}

// MP3 streams carry no sync points, so a sync callback would never be raised: only the stream is
// checked.
int vortStreamSetSyncCallback(SoundStream *s, VortStreamCallback, int)
{
    if (!s)
        return failWith(VORT_SOUND_INVALID_PARAMETER, 0);
    return 1;
}

static int freeChannel()
{
    for (size_t i = 0; i < sound.channels.size(); i++)
        if (!sound.channels[i])
            return (int)i;
    return -1;
}

static SoundStream *streamOn(int channel)
{
    return channel >= 0 && channel < (int)sound.channels.size() ? sound.channels[channel] : nullptr;
}

int vortSoundSetPaused(int channel, int paused)
{
    SoundStream *s = streamOn(channel);
    if (!s)
        return failWith(VORT_SOUND_INVALID_PARAMETER, 0);
    // Starting anew from the frames not yet handed over: the clock picks up where the data does.
    if (s->paused && !paused)
        placeStream(s, (double)s->cursor);
    DeviceLock lock;
    s->paused = paused != 0;
    return 1;
}

int vortStreamPlay(int channel, SoundStream *s, void *dspUnit, int paused)
{
    if (!sound.initialised)
        return failWith(VORT_SOUND_NOT_INITIALISED, -1);
    if (!s || dspUnit || channel >= (int)sound.channels.size())
        return failWith(VORT_SOUND_INVALID_PARAMETER, -1);
    int slot = channel >= 0 ? channel : freeChannel();
    if (slot < 0)
        return failWith(VORT_SOUND_NO_CHANNEL, -1);
    {
        DeviceLock lock;
        if (s->channel >= 0)
            sound.channels[s->channel] = nullptr;
        sound.channels[slot] = s;
        s->channel = slot;
        s->paused = true;
    }
    if (!paused)
        vortSoundSetPaused(slot, 0);
    return slot;
}

int vortStreamClose(SoundStream *s)
{
    if (!s)
        return failWith(VORT_SOUND_INVALID_PARAMETER, 0);
    {
        DeviceLock lock;
        if (s->channel >= 0)
            sound.channels[s->channel] = nullptr;
    }
    delete s;
    return 1;
}

const int16_t *vortStreamSamples(SoundStream *s, int64_t *frames)
{
    *frames = s ? s->frames : 0;
    return s ? s->pcm.data() : nullptr;
}

// ---- spectrum ----

SpectrumUnit *vortSoundSpectrumUnit()
{
    return &sound.fftUnit;
}

void vortSoundSetUnitActive(SpectrumUnit *unit, int active)
{
    if (unit)
        unit->active = active;
}

// Adds the stream's mono samples that end at its reported position into the window.
static void addWindow(SoundStream *s, float *window)
{
    int64_t end = (int64_t)shownFrames(s);
    for (int i = 0; i < VORT_SPECTRUM_WINDOW; i++) {
        int64_t f = end - VORT_SPECTRUM_WINDOW + i;
        if (f < 0 || (!s->loop && f >= s->frames))
            continue;
        if (s->loop)
            f = wrapFrame(s, f);
        window[i] += (s->pcm[2 * f] + s->pcm[2 * f + 1]) / 65536.0f;
    }
}

float *vortSoundSpectrum()
{
    float window[VORT_SPECTRUM_WINDOW] = {};
    if (sound.initialised && sound.fftUnit.active) {
        for (SoundStream *s : sound.channels)
            if (playing(s))
                addWindow(s, window);
    }
    vortSpectrumOfWindow(window, sound.spectrumBins);
    return sound.spectrumBins;
}
