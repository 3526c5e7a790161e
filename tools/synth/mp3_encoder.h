// MP3 encoding of a stereo float signal with libmp3lame, gapless: the file starts with an Info
// frame that records the encoder delay and padding, so decoders give back exactly the input length.
#pragma once

#include <vector>

// Encodes `frames` stereo frames (-1..1) at `rate` Hz and constant `kbps`; false when the encoder
// fails.
bool encodeMp3(const float *left, const float *right, long frames, int rate, int kbps, std::vector<unsigned char> *out);
