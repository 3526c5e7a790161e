// MP3 encoding with libmp3lame: the whole signal in blocks, then the flush, then the Info frame
// written over the placeholder the encoder left at the start.
#include "tools/synth/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>

static lame_global_flags *openEncoder(int rate, int kbps)
{
    lame_global_flags *lame = lame_init();
    if (!lame)
        return nullptr;
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_brate(lame, kbps);
    // Quality 7 is several times faster than the default and still clean at this bit rate.
    lame_set_quality(lame, 7);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return nullptr;
    }
    return lame;
}

static bool encodeBlocks(lame_global_flags *lame, const float *left, const float *right, long frames,
                         std::vector<unsigned char> *out)
{
    const int block = 8192;
    std::vector<unsigned char> buffer(block * 5 / 4 + 7200);
    for (long at = 0; at < frames; at += block) {
        int n = (int)std::min<long>(block, frames - at);
        int bytes = lame_encode_buffer_ieee_float(lame, left + at, right + at, n, buffer.data(), (int)buffer.size());
        if (bytes < 0)
            return false;
        out->insert(out->end(), buffer.begin(), buffer.begin() + bytes);
    }
    int bytes = lame_encode_flush(lame, buffer.data(), (int)buffer.size());
    if (bytes < 0)
        return false;
    out->insert(out->end(), buffer.begin(), buffer.begin() + bytes);
    unsigned char tag[8192];
    size_t tagBytes = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagBytes == 0 || tagBytes > out->size())
        return false;
    memcpy(out->data(), tag, tagBytes);
    return true;
}

bool encodeMp3(const float *left, const float *right, long frames, int rate, int kbps, std::vector<unsigned char> *out)
{
    out->clear();
    lame_global_flags *lame = openEncoder(rate, kbps);
    if (!lame)
        return false;
    bool ok = encodeBlocks(lame, left, right, frames, out);
    lame_close(lame);
    return ok;
}
