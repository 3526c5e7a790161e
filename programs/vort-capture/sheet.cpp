// Contact sheet layout, assembly and labelling. The sheet is kept in GL's row order (bottom row
// first) so frames and text coverage drop in as read, and is written with the capture's PNG writer.
#include "programs/vort-capture/sheet.h"

#include "app/display.h"
#include "app/run_tree.h"
#include "host/hud.h"
#include "render/render_target.h"
#include "render/text.h"
#include "programs/common/png_writer.h"
#include "programs/vort-capture/scale.h"
#include "programs/vort-capture/sections.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

constexpr int SHEET_MARGIN = 8;
constexpr int SHEET_TITLE_HEIGHT = 30;
constexpr int SHEET_THUMB_WIDTH = 320;
constexpr int SHEET_FONT_PIXELS = 14;
// Tolerance for positions that are multiples of a fractional spacing.
constexpr double SHEET_EPSILON = 1e-9;

struct Rgb {
    unsigned char r, g, b;
};
constexpr Rgb SHEET_BACKGROUND = {22, 22, 26};
constexpr Rgb SHEET_TEXT = {236, 236, 236};
// One muted tint per show section, behind its row headers and captions.
constexpr Rgb SECTION_TINTS[] = {{92, 52, 40}, {40, 62, 96}, {44, 84, 56}, {96, 80, 36}, {70, 48, 96}};

static int rowHeight(const SheetLayout &layout)
{
    return layout.thumbHeight + SHEET_CAPTION_HEIGHT + SHEET_MARGIN;
}

static int thumbnailsLeft()
{
    return SHEET_MARGIN + SHEET_HEADER_WIDTH + SHEET_MARGIN;
}

SheetLayout layoutSheet(double from, double to, double every, int frameWidth, int frameHeight)
{
    SheetLayout layout;
    layout.thumbWidth = std::min(SHEET_THUMB_WIDTH, frameWidth);
    layout.thumbHeight = std::max(1, (int)std::lround((double)layout.thumbWidth * frameHeight / frameWidth));
    layout.columns = std::max(1, (int)std::ceil(1.0 / every - SHEET_EPSILON));
    // From the first multiple at or after from; never -0, which would be captioned "-0".
    double first = std::max(0.0, std::ceil(from / every - SHEET_EPSILON));
    for (double k = first; k * every < to - SHEET_EPSILON; k++) {
        double t = k * every;
        int pattern = (int)std::floor(t + SHEET_EPSILON);
        if (layout.rowPatterns.empty() || layout.rowPatterns.back() != pattern)
            layout.rowPatterns.push_back(pattern);
        int column = (int)std::floor((t - pattern) / every + SHEET_EPSILON);
        layout.moments.push_back(t);
        layout.rowOf.push_back((int)layout.rowPatterns.size() - 1);
        layout.columnOf.push_back(std::min(column, layout.columns - 1));
    }
    layout.width = thumbnailsLeft() + layout.columns * (layout.thumbWidth + SHEET_MARGIN);
    layout.height = SHEET_TITLE_HEIGHT + (int)layout.rowPatterns.size() * rowHeight(layout);
    return layout;
}

void thumbnailCorner(const SheetLayout &layout, int k, int *x, int *y)
{
    *x = thumbnailsLeft() + layout.columnOf[k] * (layout.thumbWidth + SHEET_MARGIN);
    *y = SHEET_TITLE_HEIGHT + layout.rowOf[k] * rowHeight(layout);
}

int captionTop(const SheetLayout &layout, int k)
{
    return SHEET_TITLE_HEIGHT + layout.rowOf[k] * rowHeight(layout) + layout.thumbHeight;
}

void rowHeaderCorner(const SheetLayout &layout, int r, int *x, int *y)
{
    *x = SHEET_MARGIN;
    *y = SHEET_TITLE_HEIGHT + r * rowHeight(layout);
}

// The RGBA pixel at (x, y) from the sheet's top-left corner.
static unsigned char *pixelAt(ContactSheet *sheet, int x, int y)
{
    return &sheet->pixels[((size_t)(sheet->layout.height - 1 - y) * sheet->layout.width + x) * 4];
}

static void fillRect(ContactSheet *sheet, int x, int y, int w, int h, Rgb colour)
{
    for (int row = y; row < y + h; row++)
        for (int col = x; col < x + w; col++) {
            unsigned char *p = pixelAt(sheet, col, row);
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = 255;
        }
}

void startSheet(ContactSheet *sheet, const SheetLayout &layout, int frameWidth, int frameHeight,
                const std::string &path, const std::string &title)
{
    sheet->layout = layout;
    sheet->frameWidth = frameWidth;
    sheet->frameHeight = frameHeight;
    sheet->path = path;
    sheet->title = title;
    sheet->pixels.assign((size_t)layout.width * layout.height * 4, 0);
    sheet->thumb.assign((size_t)layout.thumbWidth * layout.thumbHeight * 4, 0);
    fillRect(sheet, 0, 0, layout.width, layout.height, SHEET_BACKGROUND);
}

std::string sheetTitle(const CaptureOptions &options, double from, double to)
{
    static const char *const aspects[] = {"4:3", "16:10", "16:9"};
    char title[200];
    snprintf(title, sizeof title, "VORT  patterns %g-%g, every %g  |  %dx%d %s  |  %g frames per second", from,
             to, options.every, options.width, options.height, aspects[options.aspect], options.fps);
    return title;
}

FrameReceiver sheetReceiver(ContactSheet *sheet)
{
    return [sheet](const unsigned char *rows, const std::string &tag) {
        const SheetLayout &layout = sheet->layout;
        int k = std::stoi(tag), x, y;
        scaleDownArea(rows, sheet->frameWidth, sheet->frameHeight, sheet->thumb.data(), layout.thumbWidth,
                      layout.thumbHeight);
        thumbnailCorner(layout, k, &x, &y);
        // Both pictures run bottom row first: the thumbnail's last row is its top one.
        for (int row = 0; row < layout.thumbHeight; row++)
            memcpy(pixelAt(sheet, x, y + row),
                   &sheet->thumb[(size_t)(layout.thumbHeight - 1 - row) * layout.thumbWidth * 4],
                   (size_t)layout.thumbWidth * 4);
        return true;
    };
}

// Draws a line of text white on black in the back buffer's top-left corner and blends it into the
// sheet at (x, y) in SHEET_TEXT, clipped to maxWidth and to the back buffer's width.
static void drawPiece(ContactSheet *sheet, const VortFont *font, const std::string &text, int x, int y,
                      int maxWidth)
{
    int w = std::min({vortTextWidth(font, text.c_str()) + 1, maxWidth, vortScreenWidth});
    int h = std::min(vortFontLineHeight(font), vortScreenHeight);
    if (w <= 0 || h <= 0)
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, vortScreenHeight - h, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    vortDrawText(font, text.c_str(), 0.0f, 0.0f);
    std::vector<unsigned char> coverage((size_t)w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, vortScreenHeight - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, coverage.data());
    for (int row = 0; row < h && y + row < sheet->layout.height; row++)
        for (int col = 0; col < w && x + col < sheet->layout.width; col++) {
            float a = coverage[((size_t)(h - 1 - row) * w + col) * 4] / 255.0f;
            unsigned char *p = pixelAt(sheet, x + col, y + row);
            const unsigned char text[3] = {SHEET_TEXT.r, SHEET_TEXT.g, SHEET_TEXT.b};
            for (int c = 0; c < 3; c++)
                p[c] = (unsigned char)std::lround(p[c] + (text[c] - p[c]) * a);
        }
}

// A line of text at (x, y), clipped to maxWidth; a line wider than the frames is drawn a piece at
// a time, each as wide as the back buffer holds.
static void drawLabel(ContactSheet *sheet, const VortFont *font, const std::string &text, int x, int y,
                      int maxWidth)
{
    size_t start = 0;
    int offset = 0;
    while (start < text.size() && offset < maxWidth) {
        size_t end = start + 1;
        while (end < text.size() && vortTextWidth(font, text.substr(start, end + 1 - start).c_str()) < vortScreenWidth)
            end++;
        std::string piece = text.substr(start, end - start);
        drawPiece(sheet, font, piece, x + offset, y, maxWidth - offset);
        offset += vortTextWidth(font, piece.c_str());
        start = end;
    }
}

// A row's header: its pattern, then every section its thumbnails fall in.
static void labelRow(ContactSheet *sheet, const VortFont *font, int r, double end)
{
    const SheetLayout &layout = sheet->layout;
    int x, y, line = vortFontLineHeight(font), inset = SHEET_MARGIN / 2;
    rowHeaderCorner(layout, r, &x, &y);
    std::vector<int> sections;
    for (size_t k = 0; k < layout.moments.size(); k++)
        if (layout.rowOf[k] == r && (sections.empty() || sections.back() != captureSectionOf(layout.moments[k])))
            sections.push_back(captureSectionOf(layout.moments[k]));
    fillRect(sheet, x, y, SHEET_HEADER_WIDTH, layout.thumbHeight + SHEET_CAPTION_HEIGHT, SECTION_TINTS[sections[0]]);
    drawLabel(sheet, font, "pattern " + std::to_string(layout.rowPatterns[r]), x + inset, y + inset,
              SHEET_HEADER_WIDTH - 2 * inset);
    for (size_t i = 0; i < sections.size(); i++)
        drawLabel(sheet, font, "section " + captureSectionName(sections[i], end), x + inset,
                  y + inset + (int)(i + 1) * line, SHEET_HEADER_WIDTH - 2 * inset);
}

// A thumbnail's caption: its position, on its section's tint.
static void labelThumbnail(ContactSheet *sheet, const VortFont *font, int k)
{
    const SheetLayout &layout = sheet->layout;
    int x, y, top = captionTop(layout, k);
    thumbnailCorner(layout, k, &x, &y);
    Rgb tint = SECTION_TINTS[captureSectionOf(layout.moments[k])];
    fillRect(sheet, x, top, layout.thumbWidth, SHEET_CAPTION_HEIGHT, tint);
    char text[32];
    snprintf(text, sizeof text, "%g", layout.moments[k]);
    int inset = (SHEET_CAPTION_HEIGHT - vortFontLineHeight(font)) / 2;
    drawLabel(sheet, font, text, x + SHEET_MARGIN / 2, top + std::max(0, inset), layout.thumbWidth - SHEET_MARGIN);
}

void labelSheet(ContactSheet *sheet, double end)
{
    // Text is drawn into the window's back buffer, where frames are read from.
    vortSetRenderTarget(nullptr);
    int activeUnit;
    vortBeginOverlay(&activeUnit);
    VortFont *font = vortLoadFont(vortProgramFile(vortOverlayFont).c_str(), SHEET_FONT_PIXELS);
    if (font) {
        const SheetLayout &layout = sheet->layout;
        drawLabel(sheet, font, sheet->title, SHEET_MARGIN, (SHEET_TITLE_HEIGHT - vortFontLineHeight(font)) / 2,
                  layout.width - 2 * SHEET_MARGIN);
        for (int r = 0; r < (int)layout.rowPatterns.size(); r++)
            labelRow(sheet, font, r, end);
        for (int k = 0; k < (int)layout.moments.size(); k++)
            labelThumbnail(sheet, font, k);
    }
    vortEndOverlay(activeUnit);
}

bool writeSheet(const ContactSheet &sheet)
{
    return writePngBottomUp(sheet.path.c_str(), sheet.layout.width, sheet.layout.height, sheet.pixels.data());
}
