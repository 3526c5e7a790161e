// Picture files written by the media generator: JPEG (libjpeg), PNG (libpng) and 24-bit BMP (own writer).
// Each writer throws std::runtime_error naming the file when it cannot be written.
#pragma once

#include <string>

#include "canvas.h"

void writeJpeg(const std::string &path, const Canvas &canvas, int quality);
void writePng(const std::string &path, const Canvas &canvas);
// Uncompressed 24-bit Windows bitmap: bottom row first, BGR, rows padded to 4 bytes.
void writeBmp(const std::string &path, const Canvas &canvas);
