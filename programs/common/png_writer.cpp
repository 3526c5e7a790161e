// PNG output through libpng: 8-bit RGB, rows flipped from GL's bottom-up order.
#include "programs/common/png_writer.h"

#include <png.h>
#include <cstdio>
#include <vector>

bool writePngBottomUp(const char *path, int width, int height, const unsigned char *rows)
{
    FILE *file = fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> order(height);
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // The picture is opaque: the framebuffer's alpha byte is dropped as a filler.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < height; y++)
            order[y] = (png_bytep)rows + (size_t)(height - 1 - y) * width * 4;
        png_write_image(png, order.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0 && ok;
}

// A damaged file is an answer here, not a message.
static void quietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

static void quietWarning(png_structp, png_const_charp) {}

// libpng reports a damaged file through a long jump, out of the decoding below.
static bool decodeWhole(png_structp png, png_infop info, FILE *file, int width, int height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    if ((int)png_get_image_width(png, info) != width || (int)png_get_image_height(png, info) != height)
        return false;
    std::vector<unsigned char> row(png_get_rowbytes(png, info));
    for (int y = 0; y < height; y++)
        png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    return true;
}

bool isWholePng(const char *path, int width, int height)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool whole = png && info && decodeWhole(png, info, file, width, height);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return whole;
}
