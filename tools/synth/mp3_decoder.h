// MP3 decoding with libmpg123 for the master's check of its own encoding: the whole file in
// memory, gapless (the Info frame's delay and padding taken off), as floats so overshoot past full
// scale is kept.
#pragma once

#include "tools/synth/dsp.h"

#include <vector>

// Decodes a stereo file at the generator's rate into `out`; false when the library refuses it.
bool decodeMp3(const std::vector<unsigned char> &bytes, Bus *out);
