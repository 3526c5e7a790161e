// vort-capture's command line: accepted forms fill the record, bad ones are refused with a reason.
#include "programs/vort-capture/cost.h"
#include "programs/vort-capture/options.h"
#include "programs/vort-capture/progress.h"
#include "programs/vort-capture/video_out.h"
#include "tests/support/option_table_check.h"

#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <string>
#include <vector>

static bool parse(const std::string &line, CaptureOptions *options, std::string *error)
{
    std::vector<std::string> words{"vort-capture"};
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    return parseCaptureOptions((int)argv.size(), argv.data(), options, error);
}

TEST(CaptureOptions, Defaults)
{
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse("", &o, &error));
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_EQ(o.aspect, 0);
    EXPECT_DOUBLE_EQ(o.fps, 30.0);
    EXPECT_DOUBLE_EQ(o.preroll, 0.5);
    EXPECT_TRUE(o.at.empty());
    EXPECT_FALSE(o.range || o.bench || o.spectrum || o.antiAlias);
    EXPECT_EQ(o.outDir, CAPTURE_DEFAULT_DIR);
}

// Without --out pictures go to the default folder, unless the run only measures or prints.
TEST(CaptureOptions, DefaultOutput)
{
    const struct {
        const char *line;
        const char *dir;
    } cases[] = {
        {"--at 12.25", CAPTURE_DEFAULT_DIR},
        {"--from 12 --to 13", CAPTURE_DEFAULT_DIR},
        {"--out pics --at 1", "pics"},
        {"--bench", ""},
        {"--spectrum --at 1", ""},
        {"--out show.mp4", ""},
    };
    for (const auto &c : cases) {
        CaptureOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.line, &o, &error)) << c.line << ": " << error;
        EXPECT_EQ(o.outDir, c.dir) << c.line;
    }
}

// A lone --from runs to the end of the music, a lone --to from the start.
TEST(CaptureOptions, OneEndOfAStretch)
{
    CaptureOptions from, to;
    std::string error;
    ASSERT_TRUE(parse("--from 5", &from, &error)) << error;
    EXPECT_TRUE(from.range && !from.toGiven);
    EXPECT_DOUBLE_EQ(from.from, 5.0);
    ASSERT_TRUE(parse("--to 5", &to, &error)) << error;
    EXPECT_TRUE(to.range && to.toGiven);
    EXPECT_DOUBLE_EQ(to.from, 0.0);
    EXPECT_DOUBLE_EQ(to.to, 5.0);
}

// A video is 1280 x 720 in 16:9 unless told otherwise; without --aspect every capture takes the
// mode's own shape when it is one of the three (no bars beyond the picture's own), 4:3 otherwise.
TEST(CaptureOptions, SizeAndAspectDefaults)
{
    const struct {
        const char *line;
        int width, height, aspect;
    } cases[] = {
        {"", 1024, 768, 0},
        {"--out show.mp4", 1280, 720, 2},
        {"--out show.mkv --aspect 4:3", 1280, 720, 0},
        {"--out show.mp4 --mode 1024x768", 1024, 768, 0},
        {"--mode 1920x1080", 1920, 1080, 2},
        {"--mode 640x400", 640, 400, 1},
        {"--mode 1366x768", 1366, 768, 2},
        {"--mode 500x500", 500, 500, 0},
        {"--mode 1920x1080 --aspect 16:10", 1920, 1080, 1},
    };
    for (const auto &c : cases) {
        CaptureOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.line, &o, &error)) << c.line << ": " << error;
        EXPECT_EQ(o.width, c.width) << c.line;
        EXPECT_EQ(o.height, c.height) << c.line;
        EXPECT_EQ(o.aspect, c.aspect) << c.line;
    }
}

// Each refusal names what is allowed.
TEST(CaptureOptions, RefusalsGiveTheReason)
{
    const struct {
        const char *line, *error;
    } cases[] = {
        {"--mode 100", "--mode needs WxH with sides from 16 to 65536, not 100"},
        {"--aspect 5:4", "--aspect is 4:3, 16:10 or 16:9, not 5:4"},
        {"--crf 52 --out a.mp4", "--crf is a whole number from 0 (lossless) to 51, not 52"},
        {"--fps fast", "--fps needs a number, not fast"},
        {"--at 1,-2", "--at needs positions in patterns, 0 or more, separated by commas, not 1,-2"},
        {"--mode", "missing value for --mode"},
        {"--bench --out a.mp4", "--bench measures drawing alone and writes nothing; leave out --out"},
        {"--bench --out pics", "--bench measures drawing alone and writes nothing; leave out --out"},
        // A name of a file of another kind is not taken for a folder of pictures.
        {"--out foo.avi", "--out foo.avi: videos are written as .mp4 or .mkv and pictures into a folder; for a "
                          "folder of this name, make it first"},
        {"--out a/shot.PNG", "--out a/shot.PNG: videos are written as .mp4 or .mkv and pictures into a folder; "
                             "for a folder of this name, make it first"},
    };
    for (const auto &c : cases) {
        CaptureOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.line, &o, &error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

TEST(CaptureOptions, AcceptedForms)
{
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse("--mode 1280x720 --aspect 16:10 --antialias --at 0,12.25,3 --fps 60 "
                      "--preroll 0 --out frames --spectrum",
                      &o, &error))
        << error;
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.aspect, 1);
    EXPECT_TRUE(o.antiAlias && o.spectrum);
    EXPECT_EQ(o.at, (std::vector<double>{0.0, 12.25, 3.0}));
    EXPECT_DOUBLE_EQ(o.fps, 60.0);
    EXPECT_DOUBLE_EQ(o.preroll, 0.0);
    EXPECT_EQ(o.outDir, "frames");

    CaptureOptions r;
    ASSERT_TRUE(parse("--from 12 --to 14 --bench", &r, &error)) << error;
    EXPECT_TRUE(r.range && r.bench);
    EXPECT_DOUBLE_EQ(r.from, 12.0);
    EXPECT_DOUBLE_EQ(r.to, 14.0);

    CaptureOptions f;
    ASSERT_TRUE(parse("--data /tmp --glsl .", &f, &error)) << error;
    EXPECT_EQ(f.dataFolder, "/tmp");
    EXPECT_EQ(f.glslFolder, ".");
}

// A folder option names the folder and the reason, as vort's does.
TEST(CaptureOptions, FoldersThatAreNotThereAreNamed)
{
    struct Case {
        const char *line, *error;
    } cases[] = {
        {"--data /no/such/folder", "--data /no/such/folder: no such folder"},
        {"--at 1 --glsl /etc/hostname", "--glsl /etc/hostname: not a folder"},
    };
    for (const Case &c : cases) {
        CaptureOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.line, &o, &error)) << c.line;
        EXPECT_EQ(error, c.error);
    }
}

TEST(CaptureOptions, RefusedForms)
{
    const char *bad[] = {
        "--mode 1024", "--mode 1024x768x", "--mode 0x0", "--mode axb", "--mode 70000x100", "--aspect 5:4", "--at",
        "--at 1,,2", "--at -1", "--at 1x", "--fps 0", "--fps -30", "--fps nan", "--preroll -1",
        "--from 5 --to 5", "--from 6 --to 5", "--from -1 --to 2", "--at 1 --from 0 --to 2",
        "--out", "--frobnicate", "--data", "--to 1e999", "--crf 52", "--crf 1.5", "--crf -1",
        // A video: a stretch, a rate giving whole samples per frame, an even size.
        "--out a.mp4 --fps 24", "--out a.mkv --fps 29.97", "--out a.mp4 --at 1", "--out a.mp4 --mode 321x240",
        // A sheet: a PNG file, its own output, thumbnails at most a beat apart; frame times of a benchmark.
        "--every 0.5", "--sheet", "--sheet a.jpg", "--sheet a.png --at 1", "--sheet a.png --out d",
        "--sheet a.png --bench", "--sheet a.png --every 0.05", "--sheet a.png --every 0", "--sheet a.png --every -1",
        "--timings t.csv", "--timings t.csv --out d", "--bench --timings",
        // The exact warm-up replaces the preroll; segments and the join belong to a video.
        "--exact --preroll 1", "--exact --sheet a.png", "--resume --at 1", "--resume --bench",
        "--segment 0-9", "--segment 5-4", "--segment -1-3", "--segment 3", "--join --out d", "--list-segments 4",
        "--out a.mp4 --list-segments 0", "--out a.mp4 --list-segments 2.5", "--out a.mp4 --join --segment 0-9",
        "--out a.mp4 --resume --segment 0-9",
    };
    for (const char *line : bad) {
        CaptureOptions o;
        std::string error;
        EXPECT_FALSE(parse(line, &o, &error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(CaptureOptions, SheetAndTimings)
{
    const struct {
        const char *line;
        int width, height, aspect;
        double every, fps;
    } cases[] = {
        {"--sheet show.png", 1280, 720, 2, 0.25, SHEET_FPS},
        {"--sheet a/b.PNG --every 1 --from 3 --to 9 --fps 30", 1280, 720, 2, 1.0, 30.0},
        {"--sheet s.png --mode 1024x768 --every 0.0625", 1024, 768, 0, 0.0625, SHEET_FPS},
        {"--sheet s.png --aspect 4:3", 1280, 720, 0, 0.25, SHEET_FPS},
        {"--bench --timings t.csv", 1024, 768, 0, 0.25, 30.0},
    };
    for (const auto &c : cases) {
        CaptureOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.line, &o, &error)) << c.line << ": " << error;
        EXPECT_EQ(o.width, c.width) << c.line;
        EXPECT_EQ(o.height, c.height) << c.line;
        EXPECT_EQ(o.aspect, c.aspect) << c.line;
        EXPECT_DOUBLE_EQ(o.every, c.every) << c.line;
        EXPECT_DOUBLE_EQ(o.fps, c.fps) << c.line;
    }
    CaptureOptions t;
    std::string error;
    ASSERT_TRUE(parse("--bench --timings t.csv", &t, &error));
    EXPECT_EQ(t.timingsPath, "t.csv");
    EXPECT_TRUE(t.sheetPath.empty());
}

TEST(CaptureOptions, VideoOutputs)
{
    mkdir("/tmp/vort_capture_test.avi", 0777);
    const struct {
        const char *line;
        const char *video, *dir;
        double fps;
        int crf;
    } cases[] = {
        {"--out show.mp4", "show.mp4", "", 60.0, 18},
        {"--out a/b.MKV --fps 30 --crf 23", "a/b.MKV", "", 30.0, 23},
        {"--out frames.mp4.d", "", "frames.mp4.d", 30.0, 18},
        {"--out v1.2/pics", "", "v1.2/pics", 30.0, 18},
        // An existing folder keeps its name, whatever it ends in.
        {"--out /tmp/vort_capture_test.avi", "", "/tmp/vort_capture_test.avi", 30.0, 18},
        {"--out clip.mkv --fps 4410", "clip.mkv", "", 4410.0, 18},
    };
    for (const auto &c : cases) {
        CaptureOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.line, &o, &error)) << c.line << ": " << error;
        EXPECT_EQ(o.outVideo, c.video) << c.line;
        EXPECT_EQ(o.outDir, c.dir) << c.line;
        EXPECT_DOUBLE_EQ(o.fps, c.fps) << c.line;
        EXPECT_EQ(o.crf, c.crf) << c.line;
    }
}

TEST(CaptureOptions, SamplesPerFrame)
{
    const struct {
        double fps;
        int samples;
    } cases[] = {{60, 735}, {30, 1470}, {25, 1764}, {50, 882}, {44100.0 / 1471, 1471}, {24, 0}, {29.97, 0},
                 {88200, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(samplesPerFrame(c.fps), c.samples) << c.fps;
}

TEST(CaptureSound, CutIsSilentWhereTheTrackIsNot)
{
    const int16_t track[] = {1, -1, 2, -2, 3, -3, 4, -4};  // four stereo frames
    const struct {
        int64_t start, count;
        std::vector<int16_t> expected;
    } cases[] = {
        {1, 2, {2, -2, 3, -3}},
        {-2, 3, {0, 0, 0, 0, 1, -1}},
        {3, 3, {4, -4, 0, 0, 0, 0}},
        {6, 1, {0, 0}},
        {0, 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutSamples(track, 4, c.start, c.count), c.expected) << c.start << " +" << c.count;
}

TEST(CaptureProgress, BarShowsFramesPositionRateAndTimeLeft)
{
    EXPECT_EQ(progressLine(50, 100, 12.5, 2.0, 7.0),
              "[###############...............] 50/100 frames  pattern 12.50  25.0 fps  7 s left");
    EXPECT_EQ(progressLine(0, 100, 0.0, 0.0, -1.0), "[..............................] 0/100 frames  pattern 0.00");
}

TEST(CaptureProgress, EstimateLineSaysTheWholeTimeAndHowToShortenIt)
{
    EXPECT_EQ(estimateLine(30, 12600, 6720.0, "a lower --fps"),
              "vort-capture: 12600 frames take about 1 h 52 min (judged by the first 30 and what each part of the "
              "show costs to draw); for a shorter run, a lower --fps");
}

// The time left is the frames to come at the pace the frames done kept against their costs:
// frames that cost twice as much take twice as long, whichever way round they come.
TEST(CaptureProgress, TimeLeftFollowsTheFramesCosts)
{
    std::vector<double> even(100, 1.0), cheapFirst(100, 1.0), dearFirst(100, 2.0);
    for (int k = 50; k < 100; k++)
        cheapFirst[k] = 2.0, dearFirst[k] = 1.0;
    const struct {
        const char *what;
        std::vector<double> costs;  // running totals
        long done, total;
        double seconds, left;
    } cases[] = {
        {"no costs: frame by frame", {}, 10, 100, 5.0, 45.0},
        {"even costs: frame by frame", runningCosts(even), 10, 100, 5.0, 45.0},
        {"the dearer half to come", runningCosts(cheapFirst), 50, 100, 5.0, 10.0},
        {"the cheaper half to come", runningCosts(dearFirst), 50, 100, 10.0, 5.0},
        {"part way into the dearer half", runningCosts(cheapFirst), 75, 100, 10.0, 5.0},
        {"costs of another run", runningCosts(even), 10, 200, 5.0, 95.0},
        {"all done", runningCosts(cheapFirst), 100, 100, 15.0, 0.0},
        {"nothing done yet", runningCosts(cheapFirst), 0, 100, 0.0, -1.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(secondsLeft(c.costs, c.done, c.total, c.seconds), c.left) << c.what;
}

// What the table says of the show: the fire costs more than the opening at any size, a warm-up frame
// drawn into one-pixel viewports costs the same at any size and less than a drawn one, and writing
// a frame adds to it.
TEST(CaptureCost, FramesCostWhatTheirSectionAndSizeAsk)
{
    for (double megapixels : {0.0576, 0.9216, 2.0736}) {
        FrameCostKind drawn{megapixels, 0.0}, written{megapixels, megapixels * CAPTURE_PNG_MEGAPIXEL_MS};
        EXPECT_GT(frameCostMs(12.5, true, false, drawn), 1.3 * frameCostMs(11.5, true, false, drawn)) << megapixels;
        EXPECT_GT(frameCostMs(11.5, true, false, written), frameCostMs(11.5, true, false, drawn)) << megapixels;
        for (double t : {0.0, 11.99, 12.0, 20.5, 26.0, 36.0}) {
            EXPECT_EQ(frameCostMs(t, false, false, written), frameCostMs(t, false, false, FrameCostKind{0.01, 0.0}))
                << t;
            EXPECT_LT(frameCostMs(t, false, false, written), frameCostMs(t, false, true, written)) << t;
            EXPECT_EQ(frameCostMs(t, false, true, written), frameCostMs(t, true, false, drawn)) << t;
        }
    }
    EXPECT_GT(frameCostMs(12.0, true, false, FrameCostKind{0.0576, 0.0}),
              frameCostMs(11.99, true, false, FrameCostKind{0.0576, 0.0}));
}

// Long times read as hours and minutes, never as thousands of seconds.
TEST(CaptureProgress, DurationsInTheirUnits)
{
    const struct {
        double seconds;
        const char *text;
    } cases[] = {{0.4, "0 s"}, {89.0, "89 s"}, {91.0, "2 min"}, {82 * 60.0, "82 min"}, {5423.0, "1 h 30 min"},
                 {2 * 3600.0 + 59.0, "2 h 00 min"}, {7199.0, "1 h 59 min"}};
    for (const auto &c : cases)
        EXPECT_EQ(durationText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(progressLine(10, 12600, 1.0, 60.0, secondsLeft({}, 10, 12600, 60.0)),
              "[..............................] 10/12600 frames  pattern 1.00  0.2 fps  20 h 59 min left");
}

// Every row of the table parses, has its one line in the usage text and is in the manual page.
TEST(CaptureOptions, TableUsageAndManualAgree)
{
    expectOptionTableRoundTrip(captureOptionTable, captureUsage(), VORT_MANUAL_DIR "/vort-capture.1");
}
