// MP3 decoding with libmpg123 in feed mode: the whole file fed at once, read back to the end.
#include "tools/synth/mp3_decoder.h"

#include <mpg123.h>

static bool configure(mpg123_handle *decoder)
{
    return mpg123_param(decoder, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0) == MPG123_OK &&
           mpg123_format_none(decoder) == MPG123_OK &&
           mpg123_format(decoder, SYNTH_RATE, MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK &&
           mpg123_open_feed(decoder) == MPG123_OK;
}

// Reads interleaved blocks until the decoder asks for more input, which after the whole file means
// its end.
static bool drain(mpg123_handle *decoder, Bus *out)
{
    float block[8192];
    for (;;) {
        size_t bytes = 0;
        int status = mpg123_read(decoder, block, sizeof block, &bytes);
        for (size_t i = 0; i + 1 < bytes / sizeof(float); i += 2) {
            out->left.push_back(block[i]);
            out->right.push_back(block[i + 1]);
        }
        if (status == MPG123_NEED_MORE || status == MPG123_DONE)
            return true;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            return false;
    }
}

bool decodeMp3(const std::vector<unsigned char> &bytes, Bus *out)
{
    *out = Bus();
    mpg123_handle *decoder = mpg123_new(nullptr, nullptr);
    if (!decoder)
        return false;
    bool ok =
        configure(decoder) && mpg123_feed(decoder, bytes.data(), bytes.size()) == MPG123_OK && drain(decoder, out);
    mpg123_delete(decoder);
    return ok && out->frames() > 0;
}
