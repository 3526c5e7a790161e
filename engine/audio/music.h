// The music layer: the show's track played from memory, the clock in patterns, the spectrum of
// the current mix. Relies on the sound layer (audio/sound_device.h) and whole-file reading.
#pragma once

#include "audio/file.h"

struct SoundStream;

// The show's time unit is the pattern, 16 beats at bpm beats per minute; these are its one
// conversion to and from milliseconds of the track, for the clock, seeks and range checks alike.
inline double vortPatternsToMs(double patterns, double bpm)
{
    return patterns * 16.0 / bpm * 60000.0;
}
inline double vortMsToPatterns(double ms, double bpm)
{
    return ms / 60000.0 * bpm / 16.0;
}

// The clock record: the music's tempo and position, what steers the position, and the spectrum of
// the current mix. Everything reads it. The music layer writes it (starting and stopping the
// stream, the spectrum, a frozen position brought back into the loop); anyone else only through
// the setters below: the developer keys and vort-capture freeze and step the clock
// (vortFreezeClock), the show's start sets the loop (vortSetMusicLoop).
struct VortClockRecord {
    // Beats per minute of the track playing; 16 beats make a pattern.
    float bpm;
    // The frozen position in patterns; 0 means the clock is live.
    float freezeTime;
    // The author's loop [loopStart, loopEnd) in patterns; off while loopEnd is 0. The clock never
    // reports a position outside it: live or frozen, a position at or past the end, or before the
    // start, goes back to the start.
    float loopStart;
    float loopEnd;
    // The track's stream and the channel playing it (null and -1 while nothing plays).
    SoundStream *stream;
    int channel;
    // 512 bins of the current mix, valid until the next vortSpectrumUpdate; silence before the
    // music starts.
    float *spectrum;
};
extern const VortClockRecord &vortClock;
// The record's fields under the names the show reads them by.
extern const float &vortBpm;
extern const float &vortFreezeTime;
extern const float &vortMusicLoopStart;
extern const float &vortMusicLoopEnd;
extern SoundStream *const &vortMusicStream;
extern const int &vortMusicChannel;
extern float *const &vortSpectrum;

// Holds the clock at position (patterns); 0 lets it run live again.
void vortFreezeClock(float position);
// Sets the author's loop to [start, end) in patterns; an end of 0 turns it off.
void vortSetMusicLoop(float start, float end);

void vortMusicPlay(const char *path, float bpm, int loop);
// The length in patterns of the track at path, decoded as vortMusicPlay decodes it, for checking
// positions before anything opens; 0 without a word when it cannot be read or decoded (playing it
// reports why).
double vortMusicLength(const char *path, float bpm);
void vortMusicInit(float bpm);
float vortMusicTime();
void vortMusicSeek(float position);
void vortMusicStop();
void vortSpectrumUpdate();

// Virtual output for headless rendering: no sound device; the caller sets the position, and the
// spectrum and the end of the stream follow it. Must be chosen before vortMusicPlay.
void vortMusicUseVirtualOutput();
void vortMusicSetVirtualPosition(double milliseconds);

// ---- Internal ----------------------------------------------------------------------------------
// The music layer's own steps, declared for its tests.
// End and sync callback of the music stream: the end (a null data pointer) counts one quit.
int vortMusicCallback(SoundStream *stream, void *data, int length, int user);
// The message for a sound-layer error code; "Unknown error" outside 0..18.
const char *vortFmodErrorText(int code);
// Points the spectrum at bins until the next vortSpectrumUpdate: the tests of its readers draw
// with a spectrum of their own.
void vortUseSpectrum(float *bins);
