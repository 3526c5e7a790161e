// Decoding of uncompressed 24-bit Windows bitmaps: a 14-byte file header, a 40-byte (or larger)
// information header, then BGR rows padded to 4 bytes, bottom row first unless the height is
// negative. Every read is checked against the size of the file.
#include "host/bitmap.h"

#include <cstdint>
#include <cstdlib>

// Decoding goes in stages: vortLoadBitmap checks only the signature, vortBitmapSize validates the
// information header, and vortBitmapRgb repeats that validation before it converts pixels. A
// VortBitmap just points into the resource's bytes, so those must outlive it.
static const size_t FILE_HEADER = 14;
static const size_t INFO_HEADER = 40;

static uint32_t readU32(const unsigned char *p)
{
    // The top byte is cast first because a value of 128 or more shifted by 24 would not fit a
    // signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

static uint16_t readU16(const unsigned char *p)
{
    return (uint16_t)(p[0] | p[1] << 8);
}

bool vortLoadBitmap(const VortResource *resource, VortBitmap *bitmap)
{
    *bitmap = VortBitmap{nullptr, 0};
    if (!resource || !resource->bytes || resource->size < FILE_HEADER)
        return false;
    if (resource->bytes[0] != 'B' || resource->bytes[1] != 'M')
        return false;
    *bitmap = VortBitmap{resource->bytes, resource->size};
    return true;
}

bool vortBitmapSize(const VortBitmap *bitmap, int *width, int *height)
{
    if (!bitmap->bytes || bitmap->size < FILE_HEADER + INFO_HEADER)
        return false;
    const unsigned char *info = bitmap->bytes + FILE_HEADER;
    int32_t w = (int32_t)readU32(info + 4), h = (int32_t)readU32(info + 8);
    bool plain = readU32(info) >= INFO_HEADER && readU16(info + 12) == 1 && readU16(info + 14) == 24 &&
                 readU32(info + 16) == 0;
    // INT32_MIN is refused because abs cannot represent its positive counterpart.
    if (!plain || w <= 0 || h == 0 || h == INT32_MIN)
        return false;
    *width = w;
    *height = abs(h);
    return true;
}

bool vortBitmapRgb(const VortBitmap *bitmap, std::vector<unsigned char> *rgb)
{
    int width, height;
    if (!vortBitmapSize(bitmap, &width, &height))
        return false;
    bool bottomUp = (int32_t)readU32(bitmap->bytes + FILE_HEADER + 8) > 0;
    size_t offset = readU32(bitmap->bytes + 10);
    // Rounds up to a multiple of 4: a width of 5 gives 15 bytes, stored as 16.
    size_t stride = ((size_t)width * 3 + 3) / 4 * 4;
    // Testing offset first keeps the subtraction from wrapping, and dividing avoids overflow in
    // stride * height. The last row needs its padding too.
    if (offset > bitmap->size || (bitmap->size - offset) / stride < (size_t)height)
        return false;
    rgb->resize((size_t)width * height * 3);
    for (int y = 0; y < height; y++) {
        // Output is top row first, so with height 3 a bottom-up file supplies stored row 2 for y =
        // 0.
        const unsigned char *row = bitmap->bytes + offset + stride * (bottomUp ? height - 1 - y : y);
        unsigned char *out = rgb->data() + (size_t)y * width * 3;
        for (int x = 0; x < width; x++) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return true;
}
