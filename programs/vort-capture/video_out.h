// A video file written through the ffmpeg command-line tool: raw RGBA frames piped to it, the
// music of the same stretch handed over as a file of samples cut to the frame, H.264 and AAC out.
// Everything is written under temporary names beside the final file and renamed at the end, so a
// failed or interrupted capture never leaves a half-written file under the final name.
#pragma once

#include "programs/vort-capture/process.h"

#include <cstdint>
#include <string>
#include <vector>

struct VideoOutput {
    std::string finalPath;  // absolute
    std::string videoTemp;  // hidden, beside the final file
    std::string audioTemp;
    bool matroska = false;
    ChildProcess encoder;
};

// The samples [start, start + count) frames of interleaved stereo pcm (frames long), silence
// wherever the range leaves the track.
std::vector<int16_t> cutSamples(const int16_t *pcm, int64_t frames, int64_t start, int64_t count);

// Makes the temporary files beside path (made absolute, since the engine changes the working
// folder). False with a message when the folder cannot be written.
bool prepareVideoOutput(const std::string &path, VideoOutput *video, std::string *error);

struct VideoSettings {
    int width, height;
    int samplesPerFrame;  // the frame rate is the sample rate over this
    int crf;
    // A segment of a recording: the rows as they come, bottom first, in FFV1 without sound.
    bool lossless = false;
};

// A segment's output: the video at path under a temporary name beside it until finished, no sound.
bool prepareSegmentOutput(const std::string &path, VideoOutput *video, std::string *error);

// Writes the sound and starts ffmpeg. False with a message when the sound cannot be written or
// ffmpeg cannot be started.
bool startVideo(VideoOutput *video, const VideoSettings &settings, const std::vector<int16_t> &sound,
                std::string *error);
// One frame of width x height RGBA rows, bottom row first. False once ffmpeg has stopped reading.
bool writeVideoFrame(VideoOutput *video, const unsigned char *rows, size_t bytes);
// Ends the stream, waits for ffmpeg and moves the file to its final name. False with a message
// when ffmpeg failed; nothing is then left behind.
bool finishVideo(VideoOutput *video, std::string *error);
// Stops ffmpeg, if running, and removes the temporary files. Safe to call more than once.
void abandonVideo(VideoOutput *video);
