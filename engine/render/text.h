// Text in window pixels from a TrueType font: the printable ASCII glyphs of one size rendered by
// FreeType into one alpha texture, drawn as one quad per glyph. Relies on FreeType and plain GL.
#pragma once

struct VortFont;

// The font at path at a pixel height; null, with a warning saying why, when it cannot be read.
VortFont *vortLoadFont(const char *path, int pixelHeight);
// Distance in pixels from one baseline to the next.
int vortFontLineHeight(const VortFont *font);
// Width in pixels of a line of text; characters outside printable ASCII count as spaces.
int vortTextWidth(const VortFont *font, const char *text);
// Draws a line with its top-left corner at (x, y), in pixels from the top-left of the current
// viewport, tinted by the current colour. Expects a projection in such pixels with texturing on
// unit 0 enabled; binds the font's texture there.
void vortDrawText(const VortFont *font, const char *text, float x, float y);
