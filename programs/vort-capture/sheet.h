// The contact sheet: the show, or a stretch of it, as one picture of thumbnails, a row per
// pattern, each thumbnail captioned with its position and each row headed by its pattern and
// sections. Thumbnails are read-back frames scaled down by area averaging; the labels are drawn
// with the overlay's FreeType text and read back as coverage.
#pragma once

#include "programs/vort-capture/options.h"
#include "programs/vort-capture/readback.h"

#include <string>
#include <vector>

// Where everything goes, in sheet pixels from the top-left corner.
struct SheetLayout {
    int thumbWidth = 0, thumbHeight = 0;
    int columns = 0;                 // thumbnails a row can hold
    std::vector<double> moments;     // each thumbnail's position in patterns, increasing
    std::vector<int> rowOf;          // each thumbnail's row
    std::vector<int> columnOf;       // and its column
    std::vector<int> rowPatterns;    // the pattern each row shows
    int width = 0, height = 0;
};

// The thumbnails of [from, to): every multiple of `every` patterns in it, a row for each pattern
// that holds one, the column by the place within the pattern; thumbnails of frameWidth x
// frameHeight frames. No moments when none falls in the stretch.
SheetLayout layoutSheet(double from, double to, double every, int frameWidth, int frameHeight);
// The top-left corner of thumbnail k, and the top of its caption, which lies under it.
void thumbnailCorner(const SheetLayout &layout, int k, int *x, int *y);
int captionTop(const SheetLayout &layout, int k);
// The top-left corner of row r's header, left of its thumbnails, as tall as a thumbnail and caption.
void rowHeaderCorner(const SheetLayout &layout, int r, int *x, int *y);
constexpr int SHEET_HEADER_WIDTH = 190;
constexpr int SHEET_CAPTION_HEIGHT = 20;

struct ContactSheet {
    SheetLayout layout;
    int frameWidth = 0, frameHeight = 0;
    std::string path;                    // the PNG file, absolute
    std::string title;
    std::vector<unsigned char> pixels;   // RGBA, bottom row first, as GL reads frames
    std::vector<unsigned char> thumb;    // one scaled frame on its way in
};

// An empty sheet for frames of the given size, its background filled.
void startSheet(ContactSheet *sheet, const SheetLayout &layout, int frameWidth, int frameHeight,
                const std::string &path, const std::string &title);
// The line over the thumbnails: the stretch, the spacing, the picture and the frame rate.
std::string sheetTitle(const CaptureOptions &options, double from, double to);
// Takes read-back frames tagged with their thumbnail's index and scales each into its place.
FrameReceiver sheetReceiver(ContactSheet *sheet);
// Draws the title, row headers and captions; the show's sections are named for a music ending at
// `end`. Needs the capture's GL context; changes the back buffer only.
void labelSheet(ContactSheet *sheet, double end);
bool writeSheet(const ContactSheet &sheet);
