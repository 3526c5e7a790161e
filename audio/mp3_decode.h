// Whole-track MP3 decoding from memory to 16-bit stereo PCM, for streams that then play and seek
// by exact sample positions. Relies on libmpg123.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes every frame of the MP3 in data[0, length) to interleaved stereo at `rate` Hz, with the
// encoder's delay and padding trimmed when the file records them. False when nothing decodes.
bool vortDecodeMp3(const unsigned char *data, size_t length, long rate, std::vector<int16_t> *pcm);
