// The engine's sound layer: one SDL2 output device at a fixed 16-bit stereo format, MP3 streams
// decoded into memory when opened, a smooth per-stream clock, end callbacks and the spectrum of the
// mix. A virtual output replaces the device for headless rendering and tests.
#pragma once

#include <cstdint>

struct SoundStream;
struct SpectrumUnit;

// The interface level this layer offers; the music layer refuses anything older.
constexpr float VORT_SOUND_VERSION = 3.74f;

// Output and driver choices the music layer passes; playback always uses SDL's default device.
constexpr int VORT_SOUND_OUTPUT_SYSTEM = 2;
constexpr int VORT_SOUND_DRIVER_DEFAULT = 0;
// Init flag: accurate level metering. The spectrum is always taken from exact samples.
constexpr unsigned VORT_SOUND_ACCURATE_LEVELS = 8;

// Stream open mode bits. The sample-format bits are a hint that decoded MP3s ignore: they always
// play in the device's 16-bit stereo format.
constexpr unsigned VORT_STREAM_LOOP = 0x2;
constexpr unsigned VORT_STREAM_DEFAULT_FORMAT = 0x130;
constexpr unsigned VORT_STREAM_MEMORY = 0x8000;
constexpr unsigned VORT_STREAM_ACCURATE_SEEK = 0x20000;

// Error codes this layer reports (the full table of texts is the music layer's).
enum VortSoundError {
    VORT_SOUND_OK = 0,
    VORT_SOUND_ALREADY_INITIALISED = 1,
    VORT_SOUND_NOT_INITIALISED = 2,
    VORT_SOUND_OUTPUT_FAILED = 3,
    VORT_SOUND_UNKNOWN_FORMAT = 10,
    VORT_SOUND_INVALID_PARAMETER = 14,
    VORT_SOUND_NO_CHANNEL = 16,
};

// End callbacks get a null data pointer; sync callbacks would get a non-null one at a stream's
// sync points, which MP3 streams do not have. The result is ignored.
typedef int (*VortStreamCallback)(SoundStream *stream, void *data, int length, int user);

float vortSoundVersion();
void vortSoundSetOutput(int output);
void vortSoundSetDriver(int driver);
// The rate everything is mixed at, in samples per second.
constexpr int VORT_MIX_RATE = 44100;

// Opens the output device (none with the virtual output) with `channels` mixing channels.
// Returns 1, or 0 with the error code set (3 when the device cannot be opened).
int vortSoundInit(int rate, int channels, unsigned flags);
// The code of the last failure, 0 when none has happened.
int vortSoundError();
// Closes the device and empties the channels; the error code stays readable.
void vortSoundClose();

SpectrumUnit *vortSoundSpectrumUnit();
void vortSoundSetUnitActive(SpectrumUnit *unit, int active);
// 512 magnitudes of the mix's last 1024 samples before each playing stream's position, low to
// high frequency; all zero while the unit is inactive. The array is the layer's and is rewritten
// by every call.
float *vortSoundSpectrum();

// Decodes the bytes data[offset, length) (mode must have VORT_STREAM_MEMORY); null with the error
// code set when the layer is not initialised, the arguments are wrong or nothing decodes.
SoundStream *vortStreamOpen(const char *data, unsigned mode, int offset, int length);
int vortStreamSetEndCallback(SoundStream *stream, VortStreamCallback callback, int user);
int vortStreamSetSyncCallback(SoundStream *stream, VortStreamCallback callback, int user);
// Puts the stream on `channel`, or on the first free one when it is -1; returns the channel or -1.
// DSP units are not supported: dspUnit must be null.
int vortStreamPlay(int channel, SoundStream *stream, void *dspUnit, int paused);
int vortSoundSetPaused(int channel, int paused);
// Position in whole milliseconds: what is being heard now, advanced smoothly between device
// buffers; never steps back except on a seek or a loop's wrap.
int vortStreamGetTime(SoundStream *stream);
// Moves the stream (clamped to its length, or wrapped when it loops); playing resumes from there.
int vortStreamSetTime(SoundStream *stream, int milliseconds);
int vortStreamClose(SoundStream *stream);
// The decoded samples of a stream, interleaved 16-bit stereo at the mixing rate, and their count
// of frames (sample pairs); valid until the stream is closed. Null with 0 frames for no stream.
const int16_t *vortStreamSamples(SoundStream *stream, int64_t *frames);

// Virtual output, chosen before vortSoundInit: no device, and the position of every playing
// stream is whatever the caller last set; a non-looping stream raises its end callback, on the
// caller's thread, when a position at or past its end is set.
void vortSoundUseVirtualOutput(int enabled);
void vortSoundSetVirtualTime(double milliseconds);
