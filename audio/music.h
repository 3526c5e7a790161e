// The music layer: the show's track played from memory, the clock in patterns, the spectrum of
// the current mix, and whole-file reading.
#pragma once

extern float vortBpm;
extern float vortFreezeTime;
extern int vortMusicChannel;
extern float *vortSpectrum;

void vortMusicPlay(const char *path, float bpm, int loop);
void vortMusicInit(float bpm);
float vortMusicTime();
void vortMusicSeek(float position);
void vortMusicStop();
void vortSpectrumUpdate();

// Virtual output for headless rendering: no sound device; the caller sets the position, and the
// spectrum and the end of the stream follow it. Must be chosen before vortMusicPlay.
void vortMusicUseVirtualOutput();
void vortMusicSetVirtualPosition(double milliseconds);
