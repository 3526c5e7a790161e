// Placeholder music layer: a clock that stands at zero until the sound layer lands.
#include "audio/music.h"

float vortBpm = 0.0f;
float vortFreezeTime = 0.0f;
int vortMusicChannel = -1;
static float silence[512];
float *vortSpectrum = silence;

void vortMusicPlay(const char *, float bpm, int) { vortMusicInit(bpm); }
void vortMusicInit(float bpm) { vortBpm = bpm; }
float vortMusicTime() { return vortFreezeTime; }
void vortMusicSeek(float) {}
void vortMusicStop() {}
void vortSpectrumUpdate() {}
void vortMusicUseVirtualOutput() {}
void vortMusicSetVirtualPosition(double) {}
