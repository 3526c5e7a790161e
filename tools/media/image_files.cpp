// JPEG, PNG and BMP writers of the media generator.
// JPEG goes through libjpeg's version 6 interface, PNG through libpng's simplified API.
#include "image_files.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <png.h>

using FilePtr = std::unique_ptr<FILE, int (*)(FILE *)>;

// Empties an existing file. The returned pointer owns the stream and closes it on every way out of
// the caller, exceptions included.
static FilePtr openForWriting(const std::string &path)
{
    FilePtr file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    return file;
}

void writeJpeg(const std::string &path, const Canvas &canvas, int quality)
{
    FilePtr file = openForWriting(path);
    std::vector<uint8_t> bytes = toRgb8(canvas);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before the compressor is created, since creation can
    // already report errors. libjpeg's standard handler ends the program on a fatal error instead
    // of returning here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = canvas.width;
    info.image_height = canvas.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality follows
    // because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop needs no counter.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &bytes[size_t(info.next_scanline) * canvas.width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes the remaining data to the stream, so it has to run before the file is closed on
    // return.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

void writePng(const std::string &path, const Canvas &canvas)
{
    std::vector<uint8_t> bytes = toRgb8(canvas);
    png_image image;
    // libpng expects the structure cleared and its version set before use. The row stride of 0 in
    // the call below means tightly packed rows, which is how the bytes are laid out.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = canvas.width;
    image.height = canvas.height;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path + ": " + image.message);
}

// Appends the lowest byte first whatever the machine's own byte order: 54 in 4 bytes becomes 36 00
// 00 00 in hexadecimal.
static void putLe(std::vector<uint8_t> &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void writeBmp(const std::string &path, const Canvas &canvas)
{
    std::vector<uint8_t> rgb = toRgb8(canvas);
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of colour and a
    // row of 16.
    uint32_t rowBytes = (uint32_t(canvas.width) * 3 + 3) & ~3u;
    uint32_t imageBytes = rowBytes * canvas.height;
    std::vector<uint8_t> out;
    // The header fields have no names in the file, only positions, so their order and sizes must
    // stay as they are: 14 bytes of file header and 40 of info header make the offset 54.
    out.push_back('B');
    out.push_back('M');
    putLe(out, 54 + imageBytes, 4);  // file size
    putLe(out, 0, 4);                // reserved
    putLe(out, 54, 4);               // pixel data offset
    putLe(out, 40, 4);               // info header size
    putLe(out, canvas.width, 4);
    putLe(out, canvas.height, 4);  // positive: bottom row first
    putLe(out, 1, 2);              // planes
    putLe(out, 24, 2);             // bits per pixel
    putLe(out, 0, 4);              // no compression
    putLe(out, imageBytes, 4);
    putLe(out, 2835, 4);  // 72 dpi
    putLe(out, 2835, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    // Rows are stored from the bottom up to match the positive height, and each pixel as blue,
    // green, red.
    for (int y = canvas.height - 1; y >= 0; --y) {
        const uint8_t *row = &rgb[size_t(y) * canvas.width * 3];
        for (int x = 0; x < canvas.width; ++x) {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        // Adds the zero bytes that fill the row to rowBytes, one for a width of 5; without them
        // the data would not match the sizes in the header.
        out.resize(out.size() + (rowBytes - canvas.width * 3), 0);
    }
    FilePtr file = openForWriting(path);
    if (std::fwrite(out.data(), 1, out.size(), file.get()) != out.size())
        throw std::runtime_error("cannot write " + path);
}
