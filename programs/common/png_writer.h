// Writes RGBA pictures as PNG files.
#pragma once

// rows: height rows of width RGBA pixels, bottom row first (as GL reads them). False on failure.
bool writePngBottomUp(const char *path, int width, int height, const unsigned char *rows);

// Whether path holds a whole PNG picture of width x height: every chunk there and every row decoded,
// as a finished frame of a recording is.
bool isWholePng(const char *path, int width, int height);
