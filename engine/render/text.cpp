// FreeType glyphs packed into one GL_ALPHA texture; each line of text is one batch of quads.
// The font lives until the process ends.
#include "render/text.h"

#include "app/errors.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstring>
#include <vector>

// Codes 32 to 126, since 32 + 95 = 127 is the first one left out. The space sits at index 0, which
// glyphOf relies on as its fallback.
constexpr int FIRST_GLYPH = 32;
constexpr int GLYPH_COUNT = 95;
constexpr int ATLAS_WIDTH = 512;

struct Glyph {
    int x, y, w, h;      // cell in the atlas
    int left, top;       // bitmap offset from the pen on the baseline
    int advance;
};

// Made only by vortLoadFont. All metrics are whole pixels, and the glyph cells count atlas pixels
// from the first uploaded row.
struct VortFont {
    unsigned texture;
    int atlasHeight;
    int ascent;
    int lineHeight;
    Glyph glyphs[GLYPH_COUNT];
};

static const Glyph &glyphOf(const VortFont *font, char c)
{
    // 'A' (65) gives index 33. Control codes and bytes from 127 up fall outside the table and take
    // entry 0, so a two-byte UTF-8 character becomes two spaces.
    int index = (unsigned char)c - FIRST_GLYPH;
    return font->glyphs[index >= 0 && index < GLYPH_COUNT ? index : 0];
}

// Renders every glyph into rows of the atlas image; the image grows downwards row by row.
static bool packGlyphs(FT_Face face, VortFont *font, std::vector<unsigned char> *image)
{
    int x = 0, y = 0, rowHeight = 0;
    for (int i = 0; i < GLYPH_COUNT; i++) {
        // A nonzero result is an error and abandons the whole font. Each load overwrites the
        // face's single glyph slot, so the bitmap and metrics must be copied out before the next
        // pass.
        if (FT_Load_Char(face, FIRST_GLYPH + i, FT_LOAD_RENDER))
            return false;
        const FT_Bitmap &bitmap = face->glyph->bitmap;
        int w = (int)bitmap.width, h = (int)bitmap.rows;
        // The extra 1 keeps an empty column after each cell: at x = 500 a glyph 11 wide still fits
        // (512), while one 12 wide starts a new row.
        if (x + w + 1 > ATLAS_WIDTH) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        // Covers the glyph's rows plus one blank row below. New bytes are zero, so the gaps
        // between cells stay transparent.
        size_t needed = (size_t)ATLAS_WIDTH * (y + h + 1);
        if (image->size() < needed)
            image->resize(needed, 0);
        // Source rows are pitch bytes apart, which may exceed w; atlas rows are always ATLAS_WIDTH
        // apart.
        for (int row = 0; row < h; row++)
            memcpy(image->data() + (size_t)(y + row) * ATLAS_WIDTH + x, bitmap.buffer + (size_t)row * bitmap.pitch, w);
        // The advance is in 1/64 pixel, so 640 becomes 10.
        font->glyphs[i] = Glyph{x, y, w, h, face->glyph->bitmap_left, face->glyph->bitmap_top,
                                (int)(face->glyph->advance.x >> 6)};
        x += w + 1;
        rowHeight = h > rowHeight ? h : rowHeight;
    }
    return true;
}

static int pow2AtLeast(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

static void uploadAtlas(VortFont *font, std::vector<unsigned char> *image)
{
    // The image holds whole rows, so the division is exact. 70 rows become a texture 128 high, and
    // the added rows are filled with zeros.
    font->atlasHeight = pow2AtLeast((int)(image->size() / ATLAS_WIDTH));
    image->resize((size_t)ATLAS_WIDTH * font->atlasHeight, 0);
    glGenTextures(1, &font->texture);
    glBindTexture(GL_TEXTURE_2D, font->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, ATLAS_WIDTH, font->atlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 image->data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Only level 0 is uploaded, so a mipmapping filter here would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Needs a current GL context. Everything the font keeps is copied out of FreeType, so face and
// library are released before returning.
VortFont *vortLoadFont(const char *path, int pixelHeight)
{
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        vortWarn("FreeType could not be started");
        return nullptr;
    }
    FT_Face face;
    VortFont *font = nullptr;
    std::vector<unsigned char> image;
    if (FT_New_Face(library, path, 0, &face)) {
        vortWarnf("cannot read the font %s", path);
    } else {
        font = new VortFont{};
        FT_Set_Pixel_Sizes(face, 0, pixelHeight);
        font->ascent = (int)(face->size->metrics.ascender >> 6);
        font->lineHeight = (int)(face->size->metrics.height >> 6);
        if (packGlyphs(face, font, &image)) {
            uploadAtlas(font, &image);
        } else {
            // The atlas has not been uploaded at this point, so there is no GL texture to release
            // along with the font.
            vortWarnf("cannot render the glyphs of the font %s", path);
            delete font;
            font = nullptr;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return font;
}

int vortFontLineHeight(const VortFont *font)
{
    return font->lineHeight;
}

// Sums the same advances that move the pen in vortDrawText, so the two agree. There is no kerning,
// and a newline counts as a space.
int vortTextWidth(const VortFont *font, const char *text)
{
    int width = 0;
    for (const char *c = text; *c; c++)
        width += glyphOf(font, *c).advance;
    return width;
}

void vortDrawText(const VortFont *font, const char *text, float x, float y)
{
    glBindTexture(GL_TEXTURE_2D, font->texture);
    float su = 1.0f / ATLAS_WIDTH, sv = 1.0f / font->atlasHeight;
    // y grows downwards while a glyph's top is measured up from the baseline: with y = 100, ascent
    // 12 and top 9, the quad starts at 103.
    float baseline = y + font->ascent;
    glBegin(GL_QUADS);
    for (const char *c = text; *c; c++) {
        const Glyph &g = glyphOf(font, *c);
        float left = x + g.left, top = baseline - g.top;
        glTexCoord2f(g.x * su, g.y * sv);
        glVertex2f(left, top);
        glTexCoord2f((g.x + g.w) * su, g.y * sv);
        glVertex2f(left + g.w, top);
        glTexCoord2f((g.x + g.w) * su, (g.y + g.h) * sv);
        glVertex2f(left + g.w, top + g.h);
        glTexCoord2f(g.x * su, (g.y + g.h) * sv);
        glVertex2f(left, top + g.h);
        // x is the pen and moves by the advance, not the bitmap width, so a glyph with an empty
        // bitmap still takes up its space.
        x += g.advance;
    }
    glEnd();
}
