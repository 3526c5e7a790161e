// The logo bitmap file, turned into an array at build time (see embed_file.cmake).
#pragma once

#include <cstddef>

extern const unsigned char vortLogoBitmap[];
extern const size_t vortLogoBitmapSize;
