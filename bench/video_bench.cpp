// Video clips: the cost of one decoded 256 x 128 picture with and without the conversion to 32-bit
// pixels, and of a whole update (decode and upload) into the show's texture and a padded one.
#include "app/timer.h"
#include "render/render_state.h"
#include "tests/support/gl_context.h"
#include "texture/image_loading.h"
#include "video/video_clip.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

namespace {

const char *const CLIPS[] = {"data/flagnew_20fps_256x128.mpg", "data/riot_20fps_256x128.mpg",
                             "data/burnflag_20fps_256x128.mpg"};

VideoClip *openClip(int index)
{
    openTestContext();
    return vortVideoOpen(CLIPS[index], 0);
}

// One picture through the engine: parsing, decoding and the conversion to 32-bit pixels.
void BM_DecodePicture(benchmark::State &state)
{
    VideoClip *clip = openClip((int)state.range(0));
    for (auto _ : state) {
        vortVideoDecode(clip);
        if (clip->status != VORT_VIDEO_PLAYING)
            vortVideoRewind(clip);
    }
    state.SetLabel(CLIPS[state.range(0)]);
}

// The same feeding and parsing with the decoder's own planar output: the difference to
// BM_DecodePicture is the conversion's share.
void BM_DecodePictureNoConversion(benchmark::State &state)
{
    VideoClip *clip = openClip((int)state.range(0));
    for (auto _ : state) {
        for (bool more = true; more;) {
            mpeg2_state_t parsed = mpeg2_parse(clip->decoder);
            int left = clip->dataSize - clip->readOffset;
            if (parsed == STATE_BUFFER && left > 0) {
                int size = left < VORT_VIDEO_CHUNK ? left : VORT_VIDEO_CHUNK;
                mpeg2_buffer(clip->decoder, clip->data + clip->readOffset, clip->data + clip->readOffset + size);
                clip->readOffset += size;
            }
            more = !((parsed == STATE_SLICE && clip->info->display_fbuf) || parsed == STATE_END);
            if (parsed == STATE_END || (parsed == STATE_BUFFER && left <= 0))
                vortVideoRewind(clip);
        }
    }
    state.SetLabel(CLIPS[state.range(0)]);
}

// A whole update at 20 pictures a second into a texture of the given height: 128 takes the
// picture as it is, 256 pads it through the scratch buffer.
void BM_Update(benchmark::State &state)
{
    VideoClip *clip = openClip(1);
    Texture *texture = vortBlankTexture(256, (int)state.range(0), 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
    unsigned now = 1000;
    vortUseVirtualTime(now);
    for (auto _ : state) {
        vortSetVirtualTicks(now += 50);
        vortVideoUpdate(clip, texture, 20.0f, 0, 0, 0);
    }
    glFinish();
}

} // namespace

BENCHMARK(BM_DecodePicture)->DenseRange(0, 2);
BENCHMARK(BM_DecodePictureNoConversion)->DenseRange(0, 2);
BENCHMARK(BM_Update)->Arg(128)->Arg(256);
