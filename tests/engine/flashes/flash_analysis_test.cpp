// The flash analyser on made-up sequences whose verdicts the thresholds fix: steady pictures,
// flashes of known rate, area, step and colour, slow ramps and fine noise, each on the right side
// of the boundary it sits at.
#include "flashes/flash_analysis.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The linear colour of cell (x, y) at time t.
struct Colour {
    float r, g, b;
};
using Scene = std::function<Colour(double t, int x, int y)>;

static Colour grey(float v)
{
    return Colour{v, v, v};
}

// A square wave: `high` for the first half of each period of 1/hz seconds, `low` for the rest.
static bool highPhase(double t, double hz)
{
    return std::fmod(t * hz, 1.0) < 0.5;
}

// A full-picture flash between two grey luminances.
static Scene flash(double hz, float low, float high)
{
    return [=](double t, int, int) { return grey(highPhase(t, hz) ? high : low); };
}

// A flash between black and white inside the cells `inside` picks, mid grey around it.
static Scene partFlash(double hz, std::function<bool(int x, int y)> inside)
{
    return [=](double t, int x, int y) { return inside(x, y) ? grey(highPhase(t, hz) ? 1.0f : 0.0f) : grey(0.3f); };
}

struct Outcome {
    FlashVerdict worst = FLASH_PASS;
    int most = 0;
    int mostRed = 0;
};

static Outcome analyse(const Scene &scene, double seconds, double fps)
{
    FlashAnalyser analyser;
    static FlashPicture picture;
    Outcome outcome;
    for (long n = 0; n / fps < seconds; n++) {
        double t = n / fps;
        for (int y = 0; y < FLASH_CELLS_Y; y++)
            for (int x = 0; x < FLASH_CELLS_X; x++) {
                int k = y * FLASH_CELLS_X + x;
                Colour c = scene(t, x, y);
                picture.red[k] = c.r, picture.green[k] = c.g, picture.blue[k] = c.b;
                picture.weight[k] = 1.0f / FLASH_CELLS;
            }
        FlashFrame frame = vortAnalyseFlashes(&analyser, picture, t);
        outcome.worst = std::max(outcome.worst, frame.verdict);
        outcome.most = std::max(outcome.most, frame.transitions);
        outcome.mostRed = std::max(outcome.mostRed, frame.redTransitions);
    }
    return outcome;
}

struct Case {
    const char *name;
    Scene scene;
    double seconds;
    double fps;
    FlashVerdict verdict;
    int most;      // luminance transitions in a second, at most
    int mostRed;   // red ones
};

TEST(FlashAnalysis, MadeUpSequencesGetTheVerdictsTheThresholdsGive)
{
    // Linear red with the luminance of the grey 0.2126 beside it.
    Colour red{1.0f, 0.0f, 0.0f};
    const Case cases[] = {
        {"steady", [](double, int, int) { return grey(0.5f); }, 3.0, 60.0, FLASH_PASS, 0, 0},
        {"2 Hz full picture", flash(2.0, 0.05f, 0.5f), 3.0, 60.0, FLASH_WARNING, 4, 0},
        {"2 Hz full picture at 30 fps", flash(2.0, 0.05f, 0.5f), 3.0, 30.0, FLASH_WARNING, 4, 0},
        {"2 Hz for six seconds", flash(2.0, 0.05f, 0.5f), 6.0, 60.0, FLASH_EXTENDED_FAILURE, 4, 0},
        {"3 Hz: six transitions", flash(3.0, 0.05f, 0.5f), 3.0, 60.0, FLASH_WARNING, 6, 0},
        {"3.5 Hz: seven transitions", flash(3.5, 0.05f, 0.5f), 3.0, 60.0, FLASH_FLASH_FAILURE, 7, 0},
        {"4 Hz full picture", flash(4.0, 0.05f, 0.5f), 3.0, 60.0, FLASH_FLASH_FAILURE, 8, 0},
        {"alternate frames at 5 fps", flash(2.5, 0.05f, 0.5f), 3.0, 5.0, FLASH_WARNING, 5, 0},
        {"4 Hz over a fifth", partFlash(4.0, [](int x, int) { return x < 13; }), 3.0, 60.0, FLASH_PASS, 0, 0},
        {"4 Hz over a third", partFlash(4.0, [](int x, int) { return x < 22; }), 3.0, 60.0, FLASH_FLASH_FAILURE, 8, 0},
        {"4 Hz over exactly a quarter", partFlash(4.0, [](int, int y) { return y < 9; }), 3.0, 60.0, FLASH_PASS, 0, 0},
        {"4 Hz over a little more", partFlash(4.0, [](int, int y) { return y < 10; }), 3.0, 60.0,
         FLASH_FLASH_FAILURE, 8, 0},
        {"step of exactly 0.1", flash(4.0, 0.2f, 0.3f), 3.0, 60.0, FLASH_FLASH_FAILURE, 8, 0},
        {"step of 0.09", flash(4.0, 0.2f, 0.29f), 3.0, 60.0, FLASH_PASS, 0, 0},
        {"darker side at 0.8", flash(4.0, 0.8f, 0.95f), 3.0, 60.0, FLASH_PASS, 0, 0},
        {"darker side just below 0.8", flash(4.0, 0.79f, 0.95f), 3.0, 60.0, FLASH_FLASH_FAILURE, 8, 0},
        {"slow ramp", [](double t, int, int) { return grey((float)(t / 3.0)); }, 3.0, 60.0, FLASH_PASS, 1, 0},
        {"red at equal luminance", [=](double t, int, int) { return highPhase(t, 4.0) ? red : grey(0.2126f); }, 3.0,
         60.0, FLASH_FLASH_FAILURE, 0, 8},
        {"red measure changing by exactly 20",
         [](double t, int, int) { return Colour{highPhase(t, 4.0) ? 20.0f / 320.0f : 0.0f, 0.0f, 0.0f}; }, 3.0, 60.0,
         FLASH_PASS, 0, 0},
        {"red measure changing by 21",
         [](double t, int, int) { return Colour{highPhase(t, 4.0) ? 21.0f / 320.0f : 0.0f, 0.0f, 0.0f}; }, 3.0, 60.0,
         FLASH_FLASH_FAILURE, 0, 8},
    };
    for (const Case &c : cases) {
        Outcome outcome = analyse(c.scene, c.seconds, c.fps);
        EXPECT_EQ(outcome.worst, c.verdict) << c.name << ": " << vortFlashVerdictName(outcome.worst);
        EXPECT_EQ(outcome.most, c.most) << c.name;
        EXPECT_EQ(outcome.mostRed, c.mostRed) << c.name;
    }
}

// Noise over every pixel with a steady mean is a fine pattern, not a flash: the small copy averages
// a cell's pixels, and what is left of the noise moves a few cells, never a quarter of the picture.
TEST(FlashAnalysis, PixelNoiseWithASteadyMeanPasses)
{
    const int w = 256, h = 144;
    std::vector<unsigned char> pixels(w * h * 4);
    FlashAnalyser analyser;
    static FlashPicture picture;
    srand(7);
    FlashVerdict worst = FLASH_PASS;
    int most = 0;
    for (int n = 0; n < 180; n++) {
        for (unsigned char &p : pixels)
            p = (unsigned char)(rand() % 256);
        vortMakeFlashPicture(pixels.data(), w, h, w * 4, FLASH_RGBA, &picture);
        FlashFrame frame = vortAnalyseFlashes(&analyser, picture, n / 60.0);
        worst = std::max(worst, frame.verdict);
        most = std::max(most, frame.transitions);
    }
    EXPECT_EQ(worst, FLASH_PASS);
    EXPECT_EQ(most, 0);
}

// The small copy is the mean of each cell's pixels in linear light, so a picture of half black
// and half white pixels measures as 0.5, not as the 0.21 of its mean sRGB level; the red measure
// is the saturated red's, in either byte order.
TEST(FlashAnalysis, SmallCopyAveragesLinearLight)
{
    const int w = 128, h = 72;
    std::vector<unsigned char> pixels(w * h * 4, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if ((x + y) % 2)
                for (int c = 0; c < 3; c++)
                    pixels[(y * w + x) * 4 + c] = 255;
    static FlashPicture picture;
    vortMakeFlashPicture(pixels.data(), w, h, w * 4, FLASH_RGBA, &picture);
    EXPECT_NEAR(vortMeanLuminance(picture), 0.5f, 1e-4f);

    for (int k = 0; k < w * h; k++)
        pixels[k * 4] = 255, pixels[k * 4 + 1] = 0, pixels[k * 4 + 2] = 0;
    vortMakeFlashPicture(pixels.data(), w, h, w * 4, FLASH_RGBA, &picture);
    EXPECT_NEAR(vortMeanRed(picture), 320.0f, 1e-3f);
    EXPECT_NEAR(vortMeanLuminance(picture), 0.2126f, 1e-4f);
    vortMakeFlashPicture(pixels.data(), w, h, w * 4, FLASH_BGRA, &picture);
    EXPECT_EQ(vortMeanRed(picture), 0.0f);  // the same bytes read as blue
}

// Every 8-bit level read into linear light and written back is the same level.
TEST(FlashAnalysis, LevelsSurviveTheTripThroughLinearLight)
{
    for (int level = 0; level < 256; level++)
        EXPECT_EQ(vortSrgbLevel(vortLinearLevel(level)), level);
}

// A jump back in time (a loop, a seek) starts the count afresh instead of reading the old flashes
// as recent ones.
TEST(FlashAnalysis, AJumpBackStartsAfresh)
{
    FlashAnalyser analyser;
    static FlashPicture picture;
    for (float &w : picture.weight)
        w = 1.0f / FLASH_CELLS;
    FlashFrame frame{};
    for (int n = 0; n < 60; n++) {
        float v = n % 4 < 2 ? 0.0f : 1.0f;
        std::fill(picture.red, picture.red + FLASH_CELLS, v);
        std::fill(picture.green, picture.green + FLASH_CELLS, v);
        std::fill(picture.blue, picture.blue + FLASH_CELLS, v);
        frame = vortAnalyseFlashes(&analyser, picture, 10.0 + n / 30.0);
    }
    EXPECT_EQ(frame.verdict, FLASH_FLASH_FAILURE);
    frame = vortAnalyseFlashes(&analyser, picture, 3.0);
    EXPECT_EQ(frame.transitions, 0);
    EXPECT_EQ(frame.verdict, FLASH_PASS);
}
