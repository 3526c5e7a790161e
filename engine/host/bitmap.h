// Windows bitmap files held in memory (the executable's bitmap resources): checked and decoded in
// three steps, so that a caller can report which one failed.
#pragma once

#include "resources/dialog_template.h"

#include <vector>

struct VortBitmap {
    const unsigned char *bytes;  // null: not loaded
    size_t size;
};

// Takes the resource as a bitmap file: false when there is none, or it lacks the file header.
bool vortLoadBitmap(const VortResource *resource, VortBitmap *bitmap);
// Size of an uncompressed 24-bit bitmap; false when the header cannot be read or describes
// anything else.
bool vortBitmapSize(const VortBitmap *bitmap, int *width, int *height);
// The pixels as RGB rows, top row first; false when the file holds fewer rows than its size says.
bool vortBitmapRgb(const VortBitmap *bitmap, std::vector<unsigned char> *rgb);
