// Lays out the contact sheet on a fixed grid and writes it with the PNG writer.
#include "contact_sheet.h"

#include <algorithm>

#include "image_files.h"

namespace {

const int kColumns = 7;
const int kCellWidth = 208;
const int kThumbWidth = 196;
const int kThumbHeight = 148;
// The extra 26 pixels under the thumbnail hold the label.
const int kCellHeight = kThumbHeight + 26;
const int kHeader = 44;

}  // namespace

SheetEntry makeSheetEntry(const std::string &label, const Canvas &picture)
{
    // The smaller ratio makes both sides fit: a 256x128 picture is scaled by about 0.766 to
    // 196x98. The factor has no upper limit, so a small picture is enlarged. The floor of 1 below
    // keeps a very long, thin picture from losing a side.
    float k = std::min(float(kThumbWidth) / picture.width, float(kThumbHeight) / picture.height);
    int w = std::max(1, int(picture.width * k)), h = std::max(1, int(picture.height * k));
    return SheetEntry{label, resample(picture, w, h)};
}

void writeContactSheet(const std::string &path, const std::vector<SheetEntry> &entries, const Fonts &fonts)
{
    // Rounds up: 15 entries need 3 rows. With no entries only the header remains.
    int rows = int((entries.size() + kColumns - 1) / kColumns);
    Canvas sheet = makeCanvas(kColumns * kCellWidth, kHeader + rows * kCellHeight, rgb8(46, 46, 50));
    drawText(sheet, fonts.bold, 20, 12, 29, "VORT stand-in media", {1, 1, 1});
    for (size_t i = 0; i < entries.size(); ++i) {
        int cx = int(i % kColumns) * kCellWidth, cy = kHeader + int(i / kColumns) * kCellHeight;
        const Canvas &thumb = entries[i].thumbnail;
        int x = cx + (kCellWidth - thumb.width) / 2, y = cy + (kThumbHeight - thumb.height) / 2;
        // The rectangle is one pixel larger than the thumbnail on each side and is drawn first, so
        // a thin border stays visible after the paste.
        fillRect(sheet, float(x - 1), float(y - 1), float(x + thumb.width + 1), float(y + thumb.height + 1),
                 rgb8(90, 90, 96), 1.0f);
        pasteCanvas(sheet, thumb, x, y);
        drawTextCentred(sheet, fonts.sans, 11, cx + kCellWidth * 0.5f, float(cy + kThumbHeight + 16), entries[i].label,
                        rgb8(220, 220, 220));
    }
    writePng(path, sheet);
}
