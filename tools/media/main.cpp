// vort-media: draws the show's stand-in pictures, clips and dialog logo into a data folder, leaving
// alone any file there it did not write itself, and the desktop icon.
// Usage: vort-media <data folder> [contact sheet PNG [icon PNG]]. Relies on ffmpeg and the DejaVu fonts.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "clip_encoder.h"
#include "contact_sheet.h"
#include "image_files.h"
#include "media.h"
#include "tools/build_record.h"

#ifndef VORT_FONT_DIR
#define VORT_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif
#ifndef VORT_FFMPEG
#define VORT_FFMPEG "ffmpeg"
#endif

namespace {

const int kJpegQuality = 92;

Fonts openFonts()
{
    const std::string dir = VORT_FONT_DIR;
    return Fonts{openFont(dir + "/DejaVuSans.ttf"), openFont(dir + "/DejaVuSans-Bold.ttf"),
                 openFont(dir + "/DejaVuSerif.ttf")};
}

void closeFonts(Fonts &fonts)
{
    closeFont(fonts.sans);
    closeFont(fonts.bold);
    closeFont(fonts.serif);
}

// Writes the file name of the record's folder through a temporary name, then puts it in place
// unless someone else's file stands there.
template <class Writer> void writeOwnFile(BuildRecord &record, const std::string &name, const Writer &write)
{
    const std::string temporary = record.folder + "/" + name + ".part";
    write(temporary);
    placeWrittenFile(&record, name, temporary);
}

void writeImages(BuildRecord &record, const Fonts &fonts, std::vector<SheetEntry> &sheet)
{
    for (const ImageAsset &asset : imageAssets()) {
        Canvas canvas = makeCanvas(asset.width, asset.layoutHeight ? asset.layoutHeight : asset.height, {0, 0, 0});
        asset.draw(canvas, fonts);
        if (canvas.height != asset.height)
            canvas = stretchRows(canvas, asset.height);
        writeOwnFile(record, asset.file, [&](const std::string &path) { writeJpeg(path, canvas, kJpegQuality); });
        sheet.push_back(makeSheetEntry(asset.file, canvas));
    }
}

void writeClips(BuildRecord &record, std::vector<SheetEntry> &sheet)
{
    for (const ClipAsset &clip : clipAssets()) {
        ClipFormat format{kClipWidth, kClipHeight, clip.frames};
        writeOwnFile(record, clip.file, [&](const std::string &path) {
            encodeClip(VORT_FFMPEG, path, format,
                       [&](Canvas &canvas, int frame, int frames) { clip.draw(canvas, frame, frames); });
        });
        Canvas still = makeCanvas(kClipWidth, kClipHeight, {0, 0, 0});
        clip.draw(still, clip.frames / 2, clip.frames);
        std::string label = clip.file;
        sheet.push_back(makeSheetEntry(label.substr(0, label.find("_20fps")), still));
    }
}

Canvas drawLogo(const Fonts &fonts)
{
    Canvas logo = makeCanvas(320, 100, {0, 0, 0});
    drawDialogLogo(logo, fonts);
    return logo;
}

void writeLogo(BuildRecord &record, const Fonts &fonts, std::vector<SheetEntry> &sheet)
{
    Canvas logo = drawLogo(fonts);
    writeOwnFile(record, "logo.bmp", [&](const std::string &path) { writeBmp(path, logo); });
    sheet.push_back(makeSheetEntry("logo.bmp", logo));
}

// The desktop icon: the logo's mark and lettering, shrunk into the middle of a black square.
void writeIcon(const std::string &path, const Fonts &fonts)
{
    const int side = 256;
    Canvas icon = makeCanvas(side, side, {0, 0, 0});
    Canvas logo = resample(drawLogo(fonts), side, side * 100 / 320);
    pasteCanvas(icon, logo, 0, (side - logo.height) / 2);
    writePng(path, icon);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s <data folder> [contact sheet PNG [icon PNG]]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        Fonts fonts = openFonts();
        std::vector<SheetEntry> sheet;
        BuildRecord record = openBuildRecord(dir, "vort-media");
        writeImages(record, fonts, sheet);
        writeClips(record, sheet);
        writeLogo(record, fonts, sheet);
        if (argc >= 3)
            writeContactSheet(argv[2], sheet, fonts);
        if (argc == 4)
            writeIcon(argv[3], fonts);
        closeFonts(fonts);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vort-media: %s\n", e.what());
        return 1;
    }
    return 0;
}
