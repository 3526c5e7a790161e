// Whole-track MP3 decoding from memory to 16-bit stereo PCM at the mix rate, for streams that then
// play and seek by exact sample positions. Relies on libmpg123 and libsamplerate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes every frame of the MP3 in data[0, length) at the file's own rate, with the encoder's
// delay and padding trimmed when the file records them, as interleaved stereo (mono is doubled),
// then converts it once to `rate` Hz. False when nothing decodes; vortMp3Error then says why.
bool vortDecodeMp3(const unsigned char *data, size_t length, long rate, std::vector<int16_t> *pcm);
// Why the last vortDecodeMp3 failed, in the decoder's words where it gave any; empty after success.
const char *vortMp3Error();

// ---- Internal ----------------------------------------------------------------------------------
// The decoder's own steps, declared for its tests.
// Converts interleaved stereo from one rate to another with a band-limited (windowed sinc)
// resampler; an equal rate copies. False, with vortMp3Error set, when the converter fails.
bool vortResampleStereo(const std::vector<int16_t> &in, long fromRate, long toRate, std::vector<int16_t> *out);
