// vort-media: draws the show's stand-in pictures, clips and dialog logo into a data folder.
// Usage: vort-media <data folder> [contact sheet PNG]. Relies on ffmpeg and the DejaVu fonts.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "clip_encoder.h"
#include "contact_sheet.h"
#include "image_files.h"
#include "media.h"

#ifndef VORT_FONT_DIR
#define VORT_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif
#ifndef VORT_FFMPEG
#define VORT_FFMPEG "ffmpeg"
#endif

namespace {

const int kJpegQuality = 92;

Fonts openFonts() {
    const std::string dir = VORT_FONT_DIR;
    return Fonts{openFont(dir + "/DejaVuSans.ttf"), openFont(dir + "/DejaVuSans-Bold.ttf"),
                 openFont(dir + "/DejaVuSerif.ttf")};
}

void closeFonts(Fonts &fonts) {
    closeFont(fonts.sans);
    closeFont(fonts.bold);
    closeFont(fonts.serif);
}

void writeImages(const std::string &dir, const Fonts &fonts, std::vector<SheetEntry> &sheet) {
    for (const ImageAsset &asset : imageAssets()) {
        Canvas canvas = makeCanvas(asset.width, asset.layoutHeight ? asset.layoutHeight : asset.height, {0, 0, 0});
        asset.draw(canvas, fonts);
        if (canvas.height != asset.height)
            canvas = stretchRows(canvas, asset.height);
        writeJpeg(dir + "/" + asset.file, canvas, kJpegQuality);
        sheet.push_back(makeSheetEntry(asset.file, canvas));
    }
}

void writeClips(const std::string &dir, std::vector<SheetEntry> &sheet) {
    for (const ClipAsset &clip : clipAssets()) {
        ClipFormat format{kClipWidth, kClipHeight, clip.frames};
        encodeClip(VORT_FFMPEG, dir + "/" + clip.file, format,
                   [&](Canvas &canvas, int frame, int frames) { clip.draw(canvas, frame, frames); });
        Canvas still = makeCanvas(kClipWidth, kClipHeight, {0, 0, 0});
        clip.draw(still, clip.frames / 2, clip.frames);
        std::string label = clip.file;
        sheet.push_back(makeSheetEntry(label.substr(0, label.find("_20fps")), still));
    }
}

void writeLogo(const std::string &dir, const Fonts &fonts, std::vector<SheetEntry> &sheet) {
    Canvas logo = makeCanvas(320, 100, {0, 0, 0});
    drawDialogLogo(logo, fonts);
    writeBmp(dir + "/logo.bmp", logo);
    sheet.push_back(makeSheetEntry("logo.bmp", logo));
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <data folder> [contact sheet PNG]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        Fonts fonts = openFonts();
        std::vector<SheetEntry> sheet;
        writeImages(dir, fonts, sheet);
        writeClips(dir, sheet);
        writeLogo(dir, fonts, sheet);
        if (argc == 3) writeContactSheet(argv[2], sheet, fonts);
        closeFonts(fonts);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vort-media: %s\n", e.what());
        return 1;
    }
    return 0;
}
