// Video clips: the decoder is fed from the clip's bytes in memory, paced by vortTicks at the clip's
// own rate and rewound when the stream ends. Pictures reach the texture either straight from the
// decoder or through a zeroed scratch buffer that pads them to the texture's size.
#include "video/video_clip.h"

#include "app/errors.h"
#include "app/load_progress.h"
#include "app/scratch.h"
#include "app/timer.h"
#include "audio/file.h"
#include "texture/render_to_texture.h"

#include <cstdlib>
#include <cstring>
extern "C" {
#include <mpeg2dec/mpeg2convert.h>
}

VideoClip *vortVideoOpen(const char *path, int streamFromDisk)
{
    (void)streamFromDisk;
    VideoClip *clip = (VideoClip *)calloc(1, sizeof(VideoClip));
    clip->decoder = mpeg2_init();
    if (!clip->decoder)
        vortFatal("Could not allocate a decoder object (libmpeg2)");
    else
        clip->info = mpeg2_info(clip->decoder);
    clip->data = (unsigned char *)vortReadFile(path);
    clip->dataSize = clip->data ? (int)vortFileSize(path) : 0;
    vortLoadStepDone();
    return clip;
}

// Hands the decoder the next chunk, never past the end of the data. False when nothing is left.
static bool feedChunk(VideoClip *clip)
{
    int left = clip->dataSize - clip->readOffset;
    if (left <= 0)
        return false;
    int size = left < VORT_VIDEO_CHUNK ? left : VORT_VIDEO_CHUNK;
    unsigned char *start = clip->data + clip->readOffset;
    mpeg2_buffer(clip->decoder, start, start + size);
    clip->readOffset += size;
    return true;
}

// A clip without a decoder (see VideoClip) never decodes, rewinds or shows anything.
void vortVideoDecode(VideoClip *clip)
{
    if (!clip->decoder)
        return;
    int result = VORT_VIDEO_PLAYING;
    for (bool more = true; more;) {
        int state = mpeg2_parse(clip->decoder);
        clip->lastState = state;
        switch (state) {
        case STATE_BUFFER:
            // Data that ends without a sequence end code ends the stream all the same.
            if (!feedChunk(clip)) {
                result = VORT_VIDEO_ENDED;
                more = false;
            }
            break;
        case STATE_SEQUENCE:
            mpeg2_convert(clip->decoder, mpeg2convert_bgr32, nullptr);
            break;
        case STATE_SLICE:
            // The decoder holds a stream's first picture back until the next one is complete.
            clip->pictureDecoded = 1;
            more = clip->info->display_fbuf == nullptr;
            break;
        case STATE_END:
            more = false;
            break;
        case STATE_INVALID:
            result = VORT_VIDEO_INVALID;
            more = false;
            break;
        case STATE_INVALID_END:
            result = VORT_VIDEO_INVALID_END;
            more = false;
            break;
        default:
            break;
        }
    }
    if (result != VORT_VIDEO_PLAYING)
        clip->status = result;
    if (clip->lastState == STATE_END)
        clip->status = VORT_VIDEO_ENDED;
}

void vortVideoRewind(VideoClip *clip)
{
    clip->readOffset = 0;
    clip->status = VORT_VIDEO_PLAYING;
    clip->lastTime = 0.0f;
    clip->pictureDecoded = 0;
    if (clip->decoder)
        mpeg2_reset(clip->decoder, 1);
}

// Decodes up to count pictures, fewer when the stream ends on the way: its last picture stays
// until the next update rewinds. False when invalid data stopped the update (after a rewind where
// that is the rule).
static bool decodePictures(VideoClip *clip, int count, int rewindOnInvalid)
{
    for (int i = 0; i < count && clip->status != VORT_VIDEO_ENDED; i++) {
        vortVideoDecode(clip);
        if (clip->status == VORT_VIDEO_INVALID_END || (clip->status == VORT_VIDEO_INVALID && rewindOnInvalid)) {
            vortVideoRewind(clip);
            return false;
        }
        if (clip->status == VORT_VIDEO_INVALID)
            return false;
    }
    return true;
}

// Frames the w x h picture at the top left of a buffer whose rows are stride bytes apart with one
// texel of zero (black, transparent).
static void clearBorder(unsigned char *pixels, int w, int h, int stride)
{
    memset(pixels, 0, (size_t)w * 4);
    memset(pixels + (size_t)(h - 1) * stride, 0, (size_t)w * 4);
    for (int y = 0; y < h; y++) {
        memset(pixels + (size_t)y * stride, 0, 4);
        memset(pixels + (size_t)y * stride + (size_t)(w - 1) * 4, 0, 4);
    }
}

// The picture padded with zero to the texture's size, the scales set to the picture's share; a
// null picture is only checked for size.
static void uploadPadded(Texture *texture, const unsigned char *picture, int w, int h, int border)
{
    if (texture->width < w || texture->height < h) {
        vortFatalf("erreur: ur texture too small for ur videoz (%ix%i vs %ix%i)", w, h, texture->width,
                   texture->height);
        return;
    }
    if (!picture)
        return;
    void *mark = vortTempAlloc(0);
    size_t stride = (size_t)texture->width * 4;
    unsigned char *pixels = (unsigned char *)vortTempAlloc(stride * texture->height);
    memset(pixels, 0, stride * texture->height);
    for (int y = 0; y < h; y++)
        memcpy(pixels + y * stride, picture + (size_t)y * w * 4, (size_t)w * 4);
    if (border)
        clearBorder(pixels, w, h, (int)stride);
    texture->sScale = (float)w / texture->width;
    texture->tScale = (float)h / texture->height;
    vortUploadTexture(texture, pixels);
    vortTempFree(mark);
}

// A stream that ends before its first picture is decoded still names one to show at its end code,
// with no pixels behind it: its size is checked as any picture's, but nothing is uploaded.
static void uploadPicture(VideoClip *clip, Texture *texture, int border)
{
    const mpeg2_fbuf_t *frame = clip->info->display_fbuf;
    if (!frame)
        return;
    unsigned char *picture = clip->pictureDecoded ? frame->buf[0] : nullptr;
    int w = (int)clip->info->sequence->width, h = (int)clip->info->sequence->height;
    if (texture->width == w && texture->height == h && !border) {
        if (picture)
            vortUploadTexture(texture, picture);
    } else {
        uploadPadded(texture, picture, w, h, border);
    }
}

void vortVideoUpdate(VideoClip *clip, Texture *texture, float framesPerSecond, int border, int catchUp,
                     int rewindOnInvalid)
{
    if (!clip->decoder)
        return;
    float now = (float)vortTicks();
    if (clip->status == VORT_VIDEO_ENDED)
        vortVideoRewind(clip);
    float period = 1000.0f / framesPerSecond;
    int slots = 0;
    if (clip->lastTime == 0.0f) {
        if (!decodePictures(clip, 1, rewindOnInvalid))
            return;
    } else {
        float elapsed = now - clip->lastTime;
        if (elapsed < period)
            return;
        slots = (int)(elapsed / period);
        if (!decodePictures(clip, catchUp ? slots : 1, rewindOnInvalid))
            return;
    }
    // The time slot moves to the current one even when fewer pictures were decoded: a clip that was
    // away, or drawn slower than its rate, keeps its place in the stream and goes on at its own
    // rate from here instead of racing through the slots it missed.
    clip->lastTime = clip->lastTime == 0.0f ? now : clip->lastTime + slots * period;
    uploadPicture(clip, texture, border);
}
