// A video recorded in parts: with --exact its frames go into lossless segments in FILE.parts, a
// couple of seconds each, joined into FILE at the end, so an interrupted recording goes on with
// --resume from its finished segments; --segment I-J draws one segment of such a recording alone.
#pragma once

#include "programs/vort-capture/options.h"
#include "programs/vort-capture/plan.h"
#include "programs/vort-capture/readback.h"
#include "programs/vort-capture/segments.h"
#include "programs/vort-capture/video_out.h"

#include <string>
#include <vector>

// The frames of a segment a whole recording cuts itself into, in seconds of video.
constexpr double CAPTURE_PART_SECONDS = 2.0;

struct PartsWriter {
    std::string folder;
    std::string plan, build;
    long total = 0;       // frames of the whole recording
    long gridFirst = 0;   // the whole run's frame the recording starts at
    VideoSettings settings{0, 0, 0, 0};
    std::vector<FrameSpan> spans;  // the segments still to draw, in order
    std::vector<FrameSpan> done;   // the segments found finished
    size_t current = 0;
    long written = 0;              // frames of the current segment written
    int finished = 0;              // segments finished by this run
};

// Whether a recording goes into parts: an exact video, or one segment of it.
bool recordsInParts(const CaptureOptions &options);

// Sets up the parts of a recording of `total` frames starting at the run's frame gridFirst: the
// segments to draw, after those found finished (with --resume or --segment). False with a message
// when the parts folder cannot be made, or holds segments a fresh recording would mix with its own.
bool planParts(const CaptureOptions &options, long gridFirst, long total, PartsWriter *parts, std::string *error);
// Marks the frames of finished segments as warm-up and drops the frames after the last kept one.
void skipFinishedParts(const PartsWriter &parts, long gridFirst, std::vector<Frame> *frames);

// The receiver that writes read-back frames into the segments in order.
FrameReceiver partsReceiver(PartsWriter *parts);
