// MP3 decoding with libmpg123 in feed mode: the whole file is fed at once and read back to the
// end, forced to one output format so the mixer never converts.
#include "audio/mp3_decode.h"

#include <mpg123.h>

// Reads decoded blocks until the decoder asks for more input, which after feeding the whole file
// means the end; false on a decoding error.
static bool drainDecoder(mpg123_handle *decoder, std::vector<int16_t> *pcm)
{
    unsigned char block[16384];
    for (;;) {
        size_t done = 0;
        int status = mpg123_read(decoder, block, sizeof block, &done);
        const int16_t *samples = (const int16_t *)block;
        pcm->insert(pcm->end(), samples, samples + done / sizeof(int16_t));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE)
            return true;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            return false;
    }
}

static bool configure(mpg123_handle *decoder, long rate)
{
    return mpg123_param(decoder, MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_GAPLESS | MPG123_QUIET, 0) == MPG123_OK
        && mpg123_format_none(decoder) == MPG123_OK
        && mpg123_format(decoder, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK
        && mpg123_open_feed(decoder) == MPG123_OK;
}

bool vortDecodeMp3(const unsigned char *data, size_t length, long rate, std::vector<int16_t> *pcm)
{
    pcm->clear();
    mpg123_init();
    mpg123_handle *decoder = mpg123_new(nullptr, nullptr);
    if (!decoder)
        return false;
    bool ok = configure(decoder, rate) && mpg123_feed(decoder, data, length) == MPG123_OK
        && drainDecoder(decoder, pcm);
    mpg123_delete(decoder);
    pcm->resize(pcm->size() & ~(size_t)1);
    return ok && !pcm->empty();
}
