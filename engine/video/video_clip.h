// MPEG video clips held whole in memory, decoded picture by picture with libmpeg2 into 32-bit
// pictures and paced by the engine's millisecond timer into a Texture. Relies on the whole-file
// reader, the scratch allocator, the texture uploads and the error helpers.
#pragma once

#include <cstdint>

extern "C" {
#include <mpeg2dec/mpeg2.h>
}

struct Texture;

// Bytes handed to the decoder each time it asks for more.
constexpr int VORT_VIDEO_CHUNK = 4096;

// Playback states of a clip.
enum VortVideoStatus {
    VORT_VIDEO_PLAYING = 0,
    VORT_VIDEO_ENDED = 1,        // end of stream: rewound before the next picture
    VORT_VIDEO_INVALID_END = 2,  // invalid data at the end of a stream
    VORT_VIDEO_INVALID = 3,      // invalid data
};

// One clip: its compressed bytes, its decoder and its pacing. Made by vortVideoOpen, never freed.
struct VideoClip {
    mpeg2dec_t *decoder;       // null only when the override let a failed allocation pass
    const mpeg2_info_t *info;  // the decoder's own record: sequence size, picture to display
    int lastState;             // the last parser state the decoder returned
    unsigned char *data;       // the whole clip file
    int dataSize;              // bytes in data
    int readOffset;            // bytes already handed to the decoder
    float lastTime;            // millisecond time slot of the current picture; 0 = no picture yet
    int status;                // a VortVideoStatus
    int pictureDecoded;        // a picture has been decoded since the last rewind
};

// Reads the whole clip file and makes its decoder; reports one loading step. The show always
// passes streamFromDisk 0; clips are read whole whatever it says.
VideoClip *vortVideoOpen(const char *path, int streamFromDisk);
// Brings the texture up to date with the clip at the current vortTicks time, at the clip's own
// framesPerSecond. border frames the picture with one black, transparent texel; catchUp decodes
// as many pictures as the elapsed time calls for (otherwise at most one per update, and the
// pacing starts again from the current time slot, so a clip coming back plays at its own rate);
// rewindOnInvalid restarts the clip on invalid data instead of waiting for its end. A texture
// smaller than the picture is a fatal error; under the override it is left alone.
void vortVideoUpdate(VideoClip *clip, Texture *texture, float framesPerSecond, int border, int catchUp,
                     int rewindOnInvalid);

// ---- Internal ----------------------------------------------------------------------------------
// The clip's own steps, declared for its tests, benchmarks and fuzz target.
// Decodes until one picture is ready to show or the stream ends or turns out invalid. The decoder
// holds a stream's first picture back until the second is complete, so the first call after a
// start decodes two.
void vortVideoDecode(VideoClip *clip);
// Back to the first picture: the decoder starts over, expecting a new sequence.
void vortVideoRewind(VideoClip *clip);
