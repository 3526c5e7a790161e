// MP3 decoding with libmpg123 in feed mode: the whole file is fed at once and read back to the end
// at its own rate, then libsamplerate brings it to the mix rate, so the mixer never converts.
#include "audio/mp3_decode.h"

#include <mpg123.h>
#include <samplerate.h>

#include <cstdio>

static char lastError[256];

static bool fail(const char *reason)
{
    snprintf(lastError, sizeof lastError, "%s", reason);
    return false;
}

const char *vortMp3Error()
{
    return lastError;
}

// Reads decoded blocks until the decoder asks for more input, which after feeding the whole file
// means the end. The first format fixes the rate; a file whose rate changes midway is refused
// rather than played at the wrong speed from there on.
static bool drainDecoder(mpg123_handle *decoder, std::vector<int16_t> *pcm, long *rate)
{
    unsigned char block[16384];
    *rate = 0;
    for (;;) {
        size_t done = 0;
        int status = mpg123_read(decoder, block, sizeof block, &done);
        const int16_t *samples = (const int16_t *)block;
        pcm->insert(pcm->end(), samples, samples + done / sizeof(int16_t));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE)
            return true;
        if (status == MPG123_NEW_FORMAT) {
            long formatRate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(decoder, &formatRate, &channels, &encoding);
            if (*rate && formatRate != *rate)
                return fail("sample rate changes inside the file");
            *rate = formatRate;
        } else if (status != MPG123_OK) {
            return fail(mpg123_strerror(decoder));
        }
    }
}

// Every rate the library reads is accepted, always as 16-bit stereo.
static bool configure(mpg123_handle *decoder)
{
    if (mpg123_param(decoder, MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_GAPLESS | MPG123_QUIET, 0) != MPG123_OK
        || mpg123_format_none(decoder) != MPG123_OK)
        return false;
    const long *rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; i++)
        if (mpg123_format(decoder, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return false;
    return mpg123_open_feed(decoder) == MPG123_OK;
}

static bool decodeAtOwnRate(const unsigned char *data, size_t length, std::vector<int16_t> *pcm, long *rate)
{
    if (length == 0)
        return fail("the file is empty");
    mpg123_init();
    mpg123_handle *decoder = mpg123_new(nullptr, nullptr);
    if (!decoder)
        return fail("cannot create an MP3 decoder");
    bool ok = configure(decoder) || fail(mpg123_strerror(decoder));
    ok = ok && (mpg123_feed(decoder, data, length) == MPG123_OK || fail(mpg123_strerror(decoder)));
    ok = ok && drainDecoder(decoder, pcm, rate);
    mpg123_delete(decoder);
    pcm->resize(pcm->size() & ~(size_t)1);
    return ok && (!pcm->empty() || fail("no MPEG audio frames found"));
}

bool vortResampleStereo(const std::vector<int16_t> &in, long fromRate, long toRate, std::vector<int16_t> *out)
{
    if (fromRate == toRate) {
        *out = in;
        return true;
    }
    long frames = (long)(in.size() / 2);
    double ratio = (double)toRate / (double)fromRate;
    std::vector<float> source(in.size());
    src_short_to_float_array(in.data(), source.data(), (int)in.size());
    // One frame of headroom: the converter may round its last frame up.
    std::vector<float> converted(((size_t)(frames * ratio) + 1) * 2);
    SRC_DATA job{};
    job.data_in = source.data();
    job.input_frames = frames;
    job.data_out = converted.data();
    job.output_frames = (long)(converted.size() / 2);
    job.end_of_input = 1;
    job.src_ratio = ratio;
    int error = src_simple(&job, SRC_SINC_MEDIUM_QUALITY, 2);
    if (error)
        return fail(src_strerror(error));
    out->resize((size_t)job.output_frames_gen * 2);
    src_float_to_short_array(converted.data(), out->data(), (int)out->size());
    return true;
}

bool vortDecodeMp3(const unsigned char *data, size_t length, long rate, std::vector<int16_t> *pcm)
{
    lastError[0] = 0;
    pcm->clear();
    std::vector<int16_t> own;
    long ownRate = 0;
    if (!decodeAtOwnRate(data, length, &own, &ownRate))
        return false;
    if (ownRate == rate) {
        pcm->swap(own);
        return true;
    }
    return vortResampleStereo(own, ownRate, rate, pcm);
}
