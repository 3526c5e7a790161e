// FreeType lettering: grey-scale glyph bitmaps blended into a canvas at sub-pixel pen positions.
// Relies on libfreetype; UTF-8 input is decoded so quotes and dashes render as real glyphs.
#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <stdexcept>
#include <vector>

// Opens fonts, measures strings and blends their glyphs into a canvas through a heap-allocated
// pair of FreeType handles. Measuring and drawing share layoutText, which decodes the string,
// advances the pen and hands each loaded glyph to a visitor, so both agree on positions. The face
// keeps one current size and one glyph slot, which later calls overwrite, so a visitor must finish
// with its glyph before returning.
struct FontFace {
    FT_Library library;
    FT_Face face;
};

// The caller owns the result and ends it with closeFont. Copies of a Font share one face, so only
// one of them may be closed.
Font openFont(const std::string &path)
{
    auto *ff = new FontFace{};
    if (FT_Init_FreeType(&ff->library) != 0) {
        delete ff;
        throw std::runtime_error("cannot start FreeType");
    }
    if (FT_New_Face(ff->library, path.c_str(), 0, &ff->face) != 0) {
        FT_Done_FreeType(ff->library);
        delete ff;
        throw std::runtime_error("cannot open font " + path);
    }
    return Font{ff};
}

void closeFont(Font &font)
{
    if (!font.face)
        return;
    // The face goes before the library that owns it; the cleared pointer makes a second close of
    // this Font a no-op.
    FT_Done_Face(font.face->face);
    FT_Done_FreeType(font.face->library);
    delete font.face;
    font.face = nullptr;
}

static std::vector<uint32_t> decodeUtf8(const std::string &text)
{
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        // The lead byte gives the number of continuation bytes and the mask for its own bits: E2
        // 80 99 has extra 2, keeps 2 from E2 and builds 0x2019.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (text[i + k] & 0x3F);
        codes.push_back(code);
        i += 1 + extra;
    }
    return codes;
}

static void setSize(const Font &font, float pixelSize)
{
    // FreeType takes 64ths of a point, and at 72 dpi a point is one pixel: 24.5 becomes 1568.
    FT_Set_Char_Size(font.face->face, 0, FT_F26Dot6(std::lround(pixelSize * 64.0f)), 72, 72);
}

// Walks the glyphs of a string, calling visit(glyph slot, pen x) for each; returns the end pen x.
template <typename Visit>
static float layoutText(const Font &font, float pixelSize, const std::string &text, float spacing, Visit visit)
{
    setSize(font, pixelSize);
    FT_Face face = font.face->face;
    float pen = 0.0f;
    FT_UInt previous = 0;
    for (uint32_t code : decodeUtf8(text)) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &kern);
            pen += kern.x / 64.0f;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0)
            continue;
        visit(face->glyph, pen);
        pen += face->glyph->linearHoriAdvance / 65536.0f + spacing;
        previous = index;
    }
    // An empty string leaves previous at 0 and so returns 0, not minus the spacing.
    return pen - (previous ? spacing : 0.0f);
}

float textWidth(const Font &font, float pixelSize, const std::string &text, float spacing)
{
    return layoutText(font, pixelSize, text, spacing, [](FT_GlyphSlot, float) {});
}

void drawText(Canvas &canvas, const Font &font, float pixelSize, float x, float y, const std::string &text, Rgb colour,
              float alpha, float spacing)
{
    layoutText(font, pixelSize, text, spacing, [&](FT_GlyphSlot slot, float pen) {
        // Render at the fractional pen position so letter spacing stays even.
        float px = x + pen;
        // The whole part of px goes into left and the fraction into the outline, in 64ths: 10.3
        // gives pixel 10 and a shift of 19.
        FT_Vector shift{FT_Pos(std::lround((px - std::floor(px)) * 64.0f)), 0};
        FT_Outline_Translate(&slot->outline, shift.x, shift.y);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return;
        const FT_Bitmap &bm = slot->bitmap;
        int left = int(std::floor(px)) + slot->bitmap_left;
        // bitmap_top counts upwards from the baseline while canvas rows count downwards, hence the
        // subtraction.
        int top = int(std::lround(y)) - slot->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                float cover = bm.buffer[row * bm.pitch + col] / 255.0f;
                blendPixel(canvas, left + int(col), top + int(row), colour, alpha * cover);
            }
    });
}

void drawTextCentred(Canvas &canvas, const Font &font, float pixelSize, float centreX, float y, const std::string &text,
                     Rgb colour, float alpha, float spacing)
{
    float w = textWidth(font, pixelSize, text, spacing);
    drawText(canvas, font, pixelSize, centreX - w * 0.5f, y, text, colour, alpha, spacing);
}
