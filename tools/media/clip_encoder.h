// MPEG-1 clips: frames drawn by the generator are piped as raw RGB into the ffmpeg program,
// which writes an elementary mpeg1video stream; the sequence end code is then made sure of.
#pragma once

#include <functional>
#include <string>

#include "canvas.h"

struct ClipFormat {
    int width;
    int height;
    int frames;
};

// Draws frame i (0 ... frames-1) into a canvas of the clip's size, black before each call.
using FrameDrawer = std::function<void(Canvas &, int frame, int frames)>;

// Encodes all frames into path with the given ffmpeg executable; throws std::runtime_error on failure.
void encodeClip(const std::string &ffmpeg, const std::string &path, const ClipFormat &format, const FrameDrawer &draw);
// Appends 00 00 01 B7 unless the file already ends with it; decoders need it to deliver the last pictures.
void ensureSequenceEndCode(const std::string &path);
