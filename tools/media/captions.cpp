// Caption pictures: white lettering on black for the engine's mark, the title, the credits,
// the closing quote, and the dialog logo drawn in the style of the mark.
#include <algorithm>
#include <cmath>
#include <vector>

#include "media.h"

namespace {

// Paints the lettering pictures in white and grey onto the canvas it is handed, without filling
// the background. drawVortMark builds the mark from text and a drop polygon and returns its width,
// which the logo and the dialog logo use to size the rule beneath. Centred lines follow the canvas
// width, but heights are fixed pixels, so a canvas of another height needs new numbers.
const Rgb kWhite{1, 1, 1};
const Rgb kGrey{0.62f, 0.62f, 0.62f};

// A drop of oil with its point up, standing on `bottom`.
void drawDrop(Canvas &canvas, float centreX, float bottom, float height)
{
    std::vector<Vec2> pts;
    const float pi = 3.14159265f;
    for (int i = 0; i < 64; ++i) {
        float t = 2.0f * pi * i / 64;
        // The sin(t / 2) factor pinches the outline to a point at t = 0, while t = pi gives the
        // round foot on bottom.
        float x = std::sin(t) * std::sin(t * 0.5f);
        float y = -std::cos(t);  // -1 (tip) ... 1 (bottom)
        pts.push_back({centreX + x * height * 0.42f, bottom - (1.0f - y) * 0.5f * height});
    }
    fillPolygon(canvas, pts, kWhite, 1.0f);
}

// "V", a drop in place of the O, "RT", centred on centreX; returns the width drawn.
float drawVortMark(Canvas &canvas, const Fonts &fonts, float centreX, float baseline, float size)
{
    float spacing = size * 0.08f;
    float wV = textWidth(fonts.bold, size, "V"), wRT = textWidth(fonts.bold, size, "RT", spacing);
    // The drop's outline is widest at 2 * 0.77 * 0.42 = 0.65 of its height, so 0.66 reserves just
    // about its width.
    float dropH = size * 0.86f, dropW = dropH * 0.66f;
    float total = wV + dropW + wRT + 2.0f * spacing;
    float x = centreX - total * 0.5f;
    drawText(canvas, fonts.bold, size, x, baseline, "V", kWhite);
    drawDrop(canvas, x + wV + spacing + dropW * 0.5f, baseline + size * 0.01f, dropH);
    drawText(canvas, fonts.bold, size, x + wV + dropW + 2.0f * spacing, baseline, "RT", kWhite, 1.0f, spacing);
    return total;
}

// The largest size up to `size` at which the text fits in maxWidth.
float fitSize(const Font &font, const char *text, float size, float maxWidth, float spacing = 0.0f)
{
    // Scales by the measured width and never enlarges: text 600 px wide at size 56 with 500 px to
    // fill comes down to 46.7.
    return std::min(size, size * maxWidth / textWidth(font, size, text, spacing));
}

void drawRule(Canvas &canvas, float centreX, float y, float halfWidth, float thickness)
{
    fillRect(canvas, centreX - halfWidth, y, centreX + halfWidth, y + thickness, kWhite, 1.0f);
}

}  // namespace

void drawLogoCaption(Canvas &canvas, const Fonts &fonts)
{
    float cx = canvas.width * 0.5f;
    float width = drawVortMark(canvas, fonts, cx, 138, 132);
    drawRule(canvas, cx, 160, width * 0.5f, 3);
    drawTextCentred(canvas, fonts.sans, 19, cx, 192, "R E A L - T I M E   E N G I N E", kGrey);
}

void drawTitleCaption(Canvas &canvas, const Fonts &fonts)
{
    float cx = canvas.width * 0.5f;
    drawTextCentred(canvas, fonts.sans, 20, cx, 52, "V O R T   P R E S E N T S", kGrey);
    const char *title = "THE LAST BARREL";
    drawTextCentred(canvas, fonts.bold, fitSize(fonts.bold, title, 64, canvas.width * 0.9f, 2.0f), cx, 124, title,
                    kWhite, 1.0f, 2.0f);
    drawRule(canvas, cx, 146, 200, 2);
    drawTextCentred(canvas, fonts.serif, 22, cx, 182, "a real-time audiovisual show about oil", kWhite);
}

void drawCreditsCaption(Canvas &canvas, const Fonts &fonts)
{
    const char *roles[] = {"ENGINE", "CODE", "MUSIC"};
    const char *parts[] = {"VORT real-time engine", "written in C++ and OpenGL", "composed for this show"};
    for (int i = 0; i < 3; ++i) {
        float y = 66.0f + i * 52.0f;
        // The measured width makes roles end at x 150; parts start at 176, which leaves 12 px on
        // each side of the divider drawn from 162 to 164.
        float w = textWidth(fonts.bold, 22, roles[i], 3.0f);
        drawText(canvas, fonts.bold, 22, 150 - w, y, roles[i], kWhite, 1.0f, 3.0f);
        drawText(canvas, fonts.sans, 21, 176, y, parts[i], kGrey);
    }
    fillRect(canvas, 162, 40, 164, 184, kWhite, 1.0f);
}

void drawQuoteCaption(Canvas &canvas, const Fonts &fonts)
{
    // The escapes are the UTF-8 bytes of curly quotes. A hex escape takes in any hex digits that
    // follow it, so a first word starting with A to F would need the literal split.
    const char *quote = "\xE2\x80\x9CWe drilled for tomorrow and burned it today.\xE2\x80\x9D";
    drawTextCentred(canvas, fonts.serif, fitSize(fonts.serif, quote, 56, canvas.width * 0.92f), canvas.width * 0.5f,
                    126, quote, kWhite);
}

// Same layout as drawLogoCaption at a bit under half its size; a change to drawVortMark shows in
// both.
void drawDialogLogo(Canvas &canvas, const Fonts &fonts)
{
    float cx = canvas.width * 0.5f;
    float width = drawVortMark(canvas, fonts, cx, 64, 60);
    drawRule(canvas, cx, 74, width * 0.5f, 2);
    drawTextCentred(canvas, fonts.sans, 11, cx, 91, "R E A L - T I M E   E N G I N E", kGrey);
}
