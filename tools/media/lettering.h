// Text drawn into canvases with FreeType from the TrueType fonts of the build machine.
// A Font owns one FreeType face; sizes are pixel heights of the em square.
#pragma once

#include <string>

#include "canvas.h"

struct FontFace;  // FreeType library and face, hidden from users

struct Font {
    FontFace *face;
};

// Opens a TrueType file; throws std::runtime_error naming the file when it cannot be read.
Font openFont(const std::string &path);
void closeFont(Font &font);

// Advance width of an ASCII/Latin-1 string in pixels, with extra letter spacing added between glyphs.
float textWidth(const Font &font, float pixelSize, const std::string &text, float spacing = 0.0f);
// Draws text with its baseline at y, starting at x.
void drawText(Canvas &canvas, const Font &font, float pixelSize, float x, float y, const std::string &text, Rgb colour,
              float alpha = 1.0f, float spacing = 0.0f);
void drawTextCentred(Canvas &canvas, const Font &font, float pixelSize, float centreX, float y, const std::string &text,
                     Rgb colour, float alpha = 1.0f, float spacing = 0.0f);

// The fonts every picture uses.
struct Fonts {
    Font sans;
    Font bold;
    Font serif;
};
