// Fuzz target of the MPEG clip path: open, decode the first picture, a texture of the clip's size,
// then updates on a virtual clock in both of the show's manners (picture by picture, and with a
// border, catching up and rewinding on invalid data) and a rewind. Clips whose first sequence is
// larger than VORT_FUZZ_MAX_SIDE are only decoded: a padded upload of a picture of up to
// 16383 x 16383 would exhaust the scratch arena, which ends the process by design.
#include "fuzz/fuzz_support.h"
#include "app/timer.h"
#include "render/render_state.h"
#include "texture/image_loading.h"
#include "video/video_clip.h"

#include <GL/gl.h>
#include <cstdlib>

constexpr unsigned VORT_FUZZ_MAX_SIDE = 1024;
constexpr int VORT_FUZZ_UPDATES = 24;
constexpr unsigned VORT_FUZZ_STEP_MS = 70;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzSurviveErrors();
    fuzzOpenContext();
    vortUseVirtualTime(1);
    return 0;
}

static void playClip(VideoClip *clip, Texture *texture, int manner)
{
    unsigned now = 1;
    for (int i = 0; i < VORT_FUZZ_UPDATES; i++) {
        vortSetVirtualTicks(now += VORT_FUZZ_STEP_MS);
        vortVideoUpdate(clip, texture, 20.0f, manner, manner, manner);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    VideoClip *clip = vortVideoOpen(fuzzWriteInput(data, size), 0);
    if (clip->decoder) {
        vortVideoDecode(clip);
        const mpeg2_sequence_t *sequence = clip->info->sequence;
        if (sequence && sequence->width <= VORT_FUZZ_MAX_SIDE && sequence->height <= VORT_FUZZ_MAX_SIDE) {
            Texture *texture = vortBlankTexture((int)sequence->width, (int)sequence->height, 1.0f, 1.0f, 1.0f,
                                                VORT_NOMIPMAP);
            vortVideoRewind(clip);
            playClip(clip, texture, 0);
            vortVideoRewind(clip);
            playClip(clip, texture, 1);
            glDeleteTextures(1, &texture->name);
            delete texture;
        }
        mpeg2_close(clip->decoder);
    }
    free(clip->data);
    free(clip);
    return 0;
}
