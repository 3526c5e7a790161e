// A GL context for tests: the engine's own probe and final windows on SDL's offscreen driver.
#pragma once

#include <cstdint>
#include <vector>

// Opens the final window of the given size (a virtual display, windowed) unless a context is
// current; it stays current for the rest of the test program, or until a test closes the window.
void openTestContext(int width = 256, int height = 256, int antiAlias = 0);

// RGBA of one pixel of the back buffer, bottom-left origin.
struct Pixel {
    int r, g, b, a;
};
Pixel readPixel(int x, int y);
