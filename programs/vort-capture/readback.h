// Reading finished frames back from the back buffer one frame behind, through two pixel-buffer
// objects, so the renderer never waits for its own copy; plain glReadPixels where GL lacks them.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Receives a frame's RGBA rows, bottom row first, and the tag it was read with.
typedef std::function<bool(const unsigned char *rows, const std::string &tag)> FrameReceiver;

struct Readback {
    int width = 0;
    int height = 0;
    bool buffered = false;        // pixel-buffer objects in use
    unsigned buffers[2] = {0, 0};
    int next = 0;                 // the buffer the next frame goes to
    bool pending = false;         // the other buffer holds a frame not yet handed over
    std::string pendingTag;
    std::vector<unsigned char> pixels;  // the unbuffered path's copy
    FrameReceiver receiver;
};

// Sets up for frames of width x height; pixel-buffer objects when the current context has them.
void startReadback(Readback *readback, int width, int height, FrameReceiver receiver);
// Starts reading the back buffer, just drawn, and hands over the frame before it. False when the
// receiver refused a frame.
bool readFrame(Readback *readback, const std::string &tag);
// Hands over the last frame.
bool finishReadback(Readback *readback);
