// The show's track: 37 patterns of 16 beats at 169 beats per minute, laid out along the show's
// timeline. Relies on the instruments and bus effects of the generator.
#pragma once

#include "tools/synth/dsp.h"

constexpr double SONG_PATTERNS = 37.0;

// The finished stereo mix in -1..1, cut after `seconds` when that is shorter than the song.
Bus renderSong(double seconds);
