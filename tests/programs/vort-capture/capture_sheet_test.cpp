// vort-capture's contact sheet and frame times: the thumbnail filter and layout on their own, then
// the built program's sheet against the same moments captured alone, its frame-time table, and
// the plot script drawing that table.
#include "audio/music.h"
#include "host/startup.h"
#include "show/cues.h"
#include "show/music_track.h"
#include "show/sections.h"
#include "programs/vort-capture/out_file.h"
#include "programs/vort-capture/process.h"
#include "programs/vort-capture/scale.h"
#include "programs/vort-capture/sections.h"
#include "programs/vort-capture/sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// An RGB picture read from a PNG file, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Channels are packed three to a pixel with no row padding, so pixel (x, y) starts at byte (y
    // * width + x) * 3. Nothing checks the range: callers must keep x and y inside the picture,
    // and the pointer is good only until rgb is resized.
    const unsigned char *at(int x, int y) const { return &rgb[((size_t)y * width + x) * 3]; }
};
}

static bool readPicture(const std::string &path, Picture *picture)
{
    png_image image{};
    // libpng's simplified reader refuses an image whose version isn't set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // The format may be chosen only after the header is read, and PNG_IMAGE_SIZE depends on it, so
    // this has to come before the buffer is sized. RGB gives the three bytes a pixel that
    // Picture::at counts on.
    image.format = PNG_FORMAT_RGB;
    picture->width = (int)image.width;
    picture->height = (int)image.height;
    picture->rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed without padding, top row first.
    return png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
}

TEST(SheetScale, AveragesEachThumbnailPixelsFootprint)
{
    // Each wanted value is the area-weighted mean of the source pixels under one output pixel. In
    // "halves" the left 2x2 block gives (0 + 100 + 50 + 50) / 4 = 50. With three pixels onto two,
    // each footprint is 1.5 wide, so the first is (0 * 1 + 90 * 0.5) / 1.5 = 30 and the second (90
    // * 0.5 + 180 * 1) / 1.5 = 150.
    const struct Case {
        const char *name;
        int w, h, dw, dh;
        std::vector<int> src;   // one channel; all four channels carry it
        std::vector<int> want;
    } cases[] = {
        {"halves", 4, 2, 2, 1, {0, 100, 200, 200, 50, 50, 0, 0}, {50, 100}},
        {"a pixel and a half each", 3, 1, 2, 1, {0, 90, 180}, {30, 150}},
        {"rows keep their order", 1, 4, 1, 2, {10, 20, 200, 220}, {15, 210}},
        {"same size", 2, 2, 2, 2, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"flat stays flat at 2.5:1", 5, 5, 2, 2, std::vector<int>(25, 77), {77, 77, 77, 77}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> src, dst((size_t)c.dw * c.dh * 4, 0);
        for (int v : c.src)
            src.insert(src.end(), 4, (unsigned char)v);
        scaleDownArea(src.data(), c.w, c.h, dst.data(), c.dw, c.dh);
        for (size_t i = 0; i < c.want.size(); i++)
            for (int ch = 0; ch < 4; ch++)
                EXPECT_EQ(dst[i * 4 + ch], c.want[i]) << "pixel " << i << " channel " << ch;
    }
}

TEST(SheetLayout, OneThumbnailPerSpacingOnePatternPerRow)
{
    // Moments are the multiples of the spacing in the half-open range from `from` to `to`. A
    // column is a moment's place among the multiples inside its own pattern, so 12.5 at spacing
    // 0.25 lands in column 2, after 12 and 12.25. Patterns without a moment get no row: 3 to 10 by
    // 2 gives rows 4, 6 and 8, and 10 itself is left out. 37.04 / 0.25 is 148.16, so moments 0 to
    // 148 make 149.
    const struct Case {
        double from, to, every;
        size_t count;
        int columns;
        std::vector<int> rowPatterns;
        std::vector<int> columnOf;  // of the first thumbnails, as many as given
    } cases[] = {
        {12, 13, 0.25, 4, 4, {12}, {0, 1, 2, 3}},
        {12.1, 14, 0.5, 3, 2, {12, 13}, {1, 0, 1}},        // multiples of the spacing, not of the start
        {12.5, 13.5, 0.25, 4, 4, {12, 13}, {2, 3, 0, 1}},
        {0, 1, 0.3, 4, 4, {0}, {0, 1, 2, 3}},
        {1.1, 2.5, 0.3, 5, 4, {1, 2}, {0, 1, 2, 0, 1}},    // 1.2 1.5 1.8 | 2.1 2.4
        {3, 10, 2, 3, 1, {4, 6, 8}, {0, 0, 0}},
        {0, 37.04, 0.25, 149, 4, {}, {}},
        {12.1, 12.2, 0.25, 0, 4, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to << " every " << c.every);
        SheetLayout layout = layoutSheet(c.from, c.to, c.every, 1280, 720);
        ASSERT_EQ(layout.moments.size(), c.count);
        EXPECT_EQ(layout.columns, c.columns);
        // An empty list in the table means the rows are not compared, which spares the long case
        // from spelling them out.
        if (!c.rowPatterns.empty()) {
            EXPECT_EQ(layout.rowPatterns, c.rowPatterns);
        }
        for (size_t k = 0; k < c.columnOf.size(); k++)
            EXPECT_EQ(layout.columnOf[k], c.columnOf[k]) << "thumbnail " << k;
        for (size_t k = 0; k < layout.moments.size(); k++) {
            // The tolerance absorbs rounding in a multiple of the spacing. The upper bound has
            // none, because a moment equal to `to` must not appear.
            EXPECT_GE(layout.moments[k], c.from - 1e-9);
            EXPECT_LT(layout.moments[k], c.to);
            // Ties the three arrays together: rowOf indexes rowPatterns, and the pattern found
            // there must be the whole part of the moment. Without the 1e-9, a moment stored as a
            // hair under 13 would be counted in pattern 12.
            EXPECT_EQ(layout.rowPatterns[layout.rowOf[k]], (int)std::floor(layout.moments[k] + 1e-9));
        }
    }
    SheetLayout whole = layoutSheet(0, 37.04, 0.25, 1280, 720);
    EXPECT_EQ(whole.rowPatterns.size(), 38u);
    // Negative zero compares equal to zero, so the range checks above can't tell them apart; only
    // the sign bit can.
    EXPECT_FALSE(std::signbit(whole.moments[0])) << "the first moment would be captioned -0";
}

TEST(SheetLayout, ThumbnailsAndCaptionsTileTheSheetWithoutOverlapping)
{
    // Thumbnails are 320 wide with the frame's proportions kept: 1024x768 gives 320 * 768 / 1024 =
    // 240 rows. A frame narrower than that, such as 256x200, keeps its own size and isn't
    // enlarged.
    const struct {
        int frameWidth, frameHeight, thumbWidth, thumbHeight;
    } sizes[] = {{1280, 720, 320, 180}, {1024, 768, 320, 240}, {3840, 2160, 320, 180}, {256, 200, 256, 200}};
    for (const auto &s : sizes) {
        SCOPED_TRACE(testing::Message() << s.frameWidth << "x" << s.frameHeight);
        // Starting halfway through pattern 11 leaves the first row partly empty. The rows hold 2,
        // 4 and 4 thumbnails, which with 3 headers makes 13 boxes to compare.
        SheetLayout layout = layoutSheet(11.5, 14, 0.25, s.frameWidth, s.frameHeight);
        EXPECT_EQ(layout.thumbWidth, s.thumbWidth);
        EXPECT_EQ(layout.thumbHeight, s.thumbHeight);
        std::vector<std::vector<int>> boxes;  // x0 y0 x1 y1 of every thumbnail with its caption, and headers
        for (size_t k = 0; k < layout.moments.size(); k++) {
            int x, y;
            thumbnailCorner(layout, (int)k, &x, &y);
            EXPECT_EQ(captionTop(layout, (int)k), y + layout.thumbHeight);
            boxes.push_back({x, y, x + layout.thumbWidth, y + layout.thumbHeight + SHEET_CAPTION_HEIGHT});
        }
        for (size_t r = 0; r < layout.rowPatterns.size(); r++) {
            int x, y;
            rowHeaderCorner(layout, (int)r, &x, &y);
            // A header is as tall as a thumbnail and its caption together, so it fills its row's
            // full height.
            boxes.push_back({x, y, x + SHEET_HEADER_WIDTH, y + layout.thumbHeight + SHEET_CAPTION_HEIGHT});
        }
        for (size_t i = 0; i < boxes.size(); i++) {
            const std::vector<int> &a = boxes[i];
            EXPECT_TRUE(a[0] >= 0 && a[1] >= 0 && a[2] <= layout.width && a[3] <= layout.height) << "box " << i;
            for (size_t j = i + 1; j < boxes.size(); j++) {
                const std::vector<int> &b = boxes[j];
                // Two boxes are disjoint when one ends at or before the start of the other on
                // either axis. The right and bottom edges are exclusive, so boxes that touch pass.
                EXPECT_TRUE(a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1]) << i << " and " << j;
            }
        }
    }
}

TEST(CaptureSections, NamedByTheirFirstAndLastPattern)
{
    // A boundary belongs to the section it opens, so 12 is already in "12-20.5". Positions before
    // the start or past the end fall into the first or last section. The last name ends at the
    // run's length passed in, 37.04126, shortened to 37.0413.
    const struct {
        double patterns;
        const char *name;
    } cases[] = {{-0.5, "0-12"}, {0, "0-12"}, {11.99, "0-12"}, {12, "12-20.5"}, {20.5, "20.5-26"},
                 {33, "26-34.25"}, {34.25, "34.25-37.0413"}, {40, "34.25-37.0413"}};
    for (const auto &c : cases)
        EXPECT_EQ(captureSectionName(captureSectionOf(c.patterns), 37.04126), c.name) << c.patterns;
}

TEST(CaptureOutFile, BecomesAbsoluteWhenItsFolderCanBeWritten)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The path is both input and output: resolveOutFile rewrites it in place on success.
    std::string path = "sheet.png", error;
    ASSERT_TRUE(resolveOutFile(&path, &error)) << error;
    EXPECT_EQ(path, std::string(cwd) + "/sheet.png");
    path = "/tmp/t.csv";
    ASSERT_TRUE(resolveOutFile(&path, &error)) << error;
    EXPECT_EQ(path, "/tmp/t.csv");
    // The refused paths are one in a missing folder, an existing folder without and with its
    // closing slash, and one that treats a file as a folder.
    for (const char *bad : {"/no/such/folder/sheet.png", "/tmp", "/tmp/", "/etc/hostname/sheet.png"}) {
        path = bad;
        // Cleared on each turn so that a message left from the previous path can't satisfy the
        // search below.
        error.clear();
        EXPECT_FALSE(resolveOutFile(&path, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

// Runs of the built vort-capture, in a folder of their own.
class CaptureSheet : public testing::Test {
protected:
    // Shared by the whole suite, so files from one test stay there for the next; each test needs
    // file names of its own.
    static std::string dir;

    static void SetUpTestSuite()
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vort-sheet-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    static void TearDownTestSuite()
    {
        int status;
        runProcess({"rm", "-rf", dir}, &status);
    }

    // Runs the command, standard error into dir/stderr; returns its status, standard output in *out.
    static int run(const std::vector<std::string> &args, std::string *out = nullptr)
    {
        // With exec the program takes the shell's place, and the status is its own. Single quotes
        // keep spaces and shell characters in an argument literal, so an argument must not contain
        // a single quote itself.
        std::string line = "exec";
        for (const std::string &a : args)
            line += " '" + a + "'";
        int status;
        std::string text = runProcess({"sh", "-c", line + " 2>'" + dir + "/stderr'"}, &status);
        if (out)
            *out = text;
        return status;
    }
    // The redirection in run truncates the file, so this returns the messages of the latest run
    // only; read it before starting another.
    static std::string errors()
    {
        std::ifstream in(dir + "/stderr");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
std::string CaptureSheet::dir;

// Mean absolute channel difference between a rectangle of the sheet and a scaled frame.
static double thumbnailDifference(const Picture &sheet, int x0, int y0, const Picture &frame, int tw, int th)
{
    // The frame scaled as the sheet scales it, on GL's bottom-up RGBA rows.
    std::vector<unsigned char> rgba((size_t)frame.width * frame.height * 4), thumb((size_t)tw * th * 4);
    // PNG rows run from the top and the scaler's from the bottom here, so row 0 of a 360-row frame
    // is stored as row 359. The comparison below turns the thumbnail's rows back the same way.
    // Alpha stays 0 and is never compared.
    for (int y = 0; y < frame.height; y++)
        for (int x = 0; x < frame.width; x++)
            for (int c = 0; c < 3; c++)
                rgba[((size_t)(frame.height - 1 - y) * frame.width + x) * 4 + c] = frame.at(x, y)[c];
    scaleDownArea(rgba.data(), frame.width, frame.height, thumb.data(), tw, th);
    double sum = 0;
    for (int y = 0; y < th; y++)
        for (int x = 0; x < tw; x++)
            for (int c = 0; c < 3; c++)
                sum += std::abs(sheet.at(x0 + x, y0 + y)[c] - thumb[((size_t)(th - 1 - y) * tw + x) * 4 + c]);
    // The result is in channel steps from 0 to 255, averaged over three channels a pixel, so the
    // limits the test sets don't depend on the thumbnail's size.
    return sum / (tw * th * 3.0);
}

// The largest channel value inside a rectangle.
static int brightest(const Picture &p, int x0, int y0, int w, int h)
{
    // One bright channel in one pixel is enough to raise the result. A high value therefore shows
    // that something such as text was drawn, and a low one that the whole rectangle is dark.
    int most = 0;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++)
            most = std::max({most, (int)p.at(x, y)[0], (int)p.at(x, y)[1], (int)p.at(x, y)[2]});
    return most;
}

TEST_F(CaptureSheet, ThumbnailsAreTheMomentsCapturedAloneAndScaled)
{
    // Across a row boundary, with the fire burning: 12.5 and 12.75 on one row, 13 and 13.25 on the
    // next. The sheet draws at its own rate, which the moments alone are given.
    ASSERT_EQ(run({VORT_CAPTURE, "--sheet", dir + "/sheet.png", "--from", "12.5", "--to", "13.5", "--mode",
                   "640x360", "--preroll", "0.25"}),
              0)
        << errors();
    char rate[32];
    snprintf(rate, sizeof rate, "%g", SHEET_FPS);
    ASSERT_EQ(run({VORT_CAPTURE, "--mode", "640x360", "--aspect", "16:9", "--fps", rate, "--preroll", "0.25",
                   "--at", "12.5,12.75,13,13.25", "--out", dir + "/alone"}),
              0)
        << errors();
    // These are the moments as they appear in the file names, with four decimals, in the order of
    // the layout's thumbnails.
    const char *moments[] = {"12.5000", "12.7500", "13.0000", "13.2500"};

    Picture sheet;
    ASSERT_TRUE(readPicture(dir + "/sheet.png", &sheet));
    // The sheet command names no spacing, so comparing with a layout at 0.25 also holds the
    // program to that default.
    SheetLayout layout = layoutSheet(12.5, 13.5, 0.25, 640, 360);
    ASSERT_EQ(layout.moments.size(), 4u);
    EXPECT_EQ(sheet.width, layout.width);
    EXPECT_EQ(sheet.height, layout.height);
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(moments[k]);
        Picture frame;
        ASSERT_TRUE(readPicture(dir + "/alone/at_" + moments[k] + ".png", &frame));
        int x, y;
        thumbnailCorner(layout, k, &x, &y);
        double difference = thumbnailDifference(sheet, x, y, frame, layout.thumbWidth, layout.thumbHeight);
        // The first thumbnail has the same history as the moment captured alone; the others differ
        // only in the fire's particles and the film grain, which follow their own past frames.
        EXPECT_LT(difference, k == 0 ? 0.5 : 6.0);
        // Every caption carries its position in text far brighter than the section tints.
        EXPECT_GT(brightest(sheet, x, captionTop(layout, k), layout.thumbWidth, SHEET_CAPTION_HEIGHT), 180);
    }
    // The row headers name their pattern and sections; the empty places of the first row stay
    // background.
    for (int r = 0; r < 2; r++) {
        int x, y;
        rowHeaderCorner(layout, r, &x, &y);
        EXPECT_GT(brightest(sheet, x, y, SHEET_HEADER_WIDTH, layout.thumbHeight), 180) << "row " << r;
    }
    // 12.5 sits in column 2, so the distance to 12.75 is one column's pitch. One pitch to the left
    // is the place of 12.25, which lies before the range and must stay dark, caption strip
    // included.
    int x0, y0, x1, y1;
    thumbnailCorner(layout, 0, &x0, &y0);
    thumbnailCorner(layout, 1, &x1, &y1);
    EXPECT_LT(brightest(sheet, x0 - (x1 - x0), y0, layout.thumbWidth, layout.thumbHeight + SHEET_CAPTION_HEIGHT),
              40);
}

TEST_F(CaptureSheet, RefusalsNameTheirReason)
{
    // Status 2 goes with arguments refused as given, status 1 with a range that turns out to hold
    // no moment: no multiple of 0.25 lies between 12.1 and 12.2.
    const struct {
        std::vector<std::string> args;
        int status;
        const char *message;
    } cases[] = {
        {{"--sheet", "/no/such/folder/s.png"}, 2, "cannot write /no/such/folder/s.png"},
        {{"--bench", "--timings", "/no/such/folder/t.csv"}, 2, "cannot write /no/such/folder/t.csv"},
        {{"--sheet", "s.jpg"}, 2, "--sheet writes a PNG picture"},
        {{"--timings", "t.csv"}, 2, "--timings records the frame times of --bench"},
        {{"--sheet", dir + "/e.png", "--from", "12.1", "--to", "12.2"}, 1, "the sheet would be empty"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = {VORT_CAPTURE, "--mode", "320x240"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(args), c.status) << c.message;
        EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
    }
    EXPECT_NE(access((dir + "/e.png").c_str(), F_OK), 0) << "a refused sheet was written";
}

TEST_F(CaptureSheet, FrameTimesHaveARowPerDrawnFrameAndPlot)
{
    // The range straddles 20.5, where one section gives way to the next, so the table has to show
    // both names.
    std::string csv = dir + "/times.csv", out;
    ASSERT_EQ(run({VORT_CAPTURE, "--bench", "--timings", csv, "--mode", "320x240", "--from", "20.25", "--to",
                   "20.75", "--fps", "8", "--preroll", "0.1"},
                  &out),
              0)
        << errors();
    // Starts at -1 so that a report without its "frames: " line can't match the row count, which
    // is at least 0.
    long frames = -1;
    std::istringstream report(out);
    for (std::string line; std::getline(report, line);)
        if (line.rfind("frames: ", 0) == 0)
            frames = atol(line.c_str() + 8);

    std::ifstream in(csv);
    std::string header;
    ASSERT_TRUE(std::getline(in, header));
    EXPECT_EQ(header, "patterns,ms,section");
    long rows = 0;
    // Below any position in the range, so the first row passes. After it positions must strictly
    // rise, which rules out a frame listed twice.
    double last = -1.0;
    std::set<std::string> sections;
    for (std::string line; std::getline(in, line); rows++) {
        double patterns, ms;
        // The width 63 in the scan format leaves room for the terminating zero; change the two
        // together.
        char section[64];
        ASSERT_EQ(sscanf(line.c_str(), "%lf,%lf,%63s", &patterns, &ms, section), 3) << line;
        EXPECT_GT(patterns, last) << line;
        EXPECT_GT(ms, 0.0) << line;
        EXPECT_EQ(section, std::string(patterns < 20.5 ? "12-20.5" : "20.5-26")) << line;
        sections.insert(section);
        last = patterns;
    }
    EXPECT_EQ(rows, frames);
    EXPECT_GT(rows, 8);
    EXPECT_EQ(sections.size(), 2u);

    // Two runs laid over each other, at the size asked for.
    std::string plot = dir + "/times.png";
    ASSERT_EQ(run({VORT_PLOT_TIMINGS, "--size", "640x400", csv, csv, plot}), 0) << errors();
    Picture picture;
    ASSERT_TRUE(readPicture(plot, &picture));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 400);
}

// The sections begin at the cue sheet's moments: a frame at a cue belongs to the section it
// opens, a frame a millisecond before it to the one before.
TEST(CaptureSections, BeginAtTheCues)
{
    // In section order, since the loop uses the section number as index; a new section needs its
    // cue added here, or the loop reads past the end.
    const float cues[] = {CUE_OPENING, CUE_DROP, CUE_BREAK, CUE_FLASHES, CUE_FINALE};
    // A pattern lasts about 5.68 s, so a millisecond is about 0.000176 patterns. That is far
    // coarser than a float's precision at these positions, and the step back from a cue isn't lost
    // in rounding.
    const double millisecond = vortMsToPatterns(1.0, VORT_MUSIC_BPM);
    for (int s = 0; s < SHOW_SECTION_COUNT; s++) {
        EXPECT_EQ(captureSectionOf(cues[s]), s) << cues[s];
        // The first section has none before it, and earlier positions still count as section 0.
        if (s > 0) {
            EXPECT_EQ(captureSectionOf(cues[s] - millisecond), s - 1) << cues[s];
        }
    }
}
