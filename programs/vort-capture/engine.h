// The show's engine as vort-capture runs it: no dialog, no sound card, the clock and display made
// virtual; the video being written and the signal that stopped the run, for the ways out that do
// not come back to main.
#pragma once

#include "programs/vort-capture/options.h"
#include "programs/vort-capture/video_out.h"

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

extern VideoOutput captureVideo;
// The segment being written when recording in parts, thrown away with the capture's video.
extern VideoOutput captureSegmentVideo;
// The signal that asked the capture to stop, 0 while none has.
extern volatile sig_atomic_t captureInterruption;

// Without a music stream (FUCK_VORT) the show runs this many patterns past its last section's start.
constexpr double CAPTURE_SILENT_TAIL = 4.0;

// Everything the show needs before its first frame.
void startEngine(const CaptureOptions &options);
// Puts the music, and the timer the clips pace by, at the moment of a frame.
void placeMusic(double patterns);
// The music's length in patterns.
double musicEnd();
// The samples of `count` frames of sound at perFrame samples each, from sample `start` on.
std::vector<int16_t> musicSamples(int64_t start, int64_t count, int perFrame);

// Ends a capture that cannot go on: the message, no half-written video, a non-zero status.
[[noreturn]] void failCapture(const std::string &message, int status = 1);
// A command line refused once the music is known: the reason and the pointer at --help, status 2.
[[noreturn]] void refuseCapture(const std::string &message);
