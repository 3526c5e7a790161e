// The gentle limiter on a GL context: strobing pictures come out under the threshold at 60 frames a
// second and at 5 (each frame a fifth of a second), and calm pictures come out exactly as drawn.
#include "flashes/flash_limiter.h"

#include "app/display.h"
#include "render/render_state.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

constexpr int WIDTH = 128, HEIGHT = 72;

class FlashLimiterGL : public testing::Test {
protected:
    void SetUp() override
    {
        openTestContext(WIDTH, HEIGHT);
        vortDisplay.width = WIDTH;
        vortDisplay.height = HEIGHT;
        vortDisplay.letterbox = 1.0f;
        vortSetRenderTarget(nullptr);
        glDisable(GL_SCISSOR_TEST);
    }
    void TearDown() override
    {
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
};

// A frame of the test's show: the whole picture in one grey, or a picture with a grey band.
static void drawFrame(float level, float band)
{
    glClearColor(level, level, level, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, WIDTH / 4, HEIGHT);
    glClearColor(band, band, band, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

struct Shown {
    FlashVerdict worst = FLASH_PASS;
    int most = 0;
    bool untouched = true;  // every frame came out as drawn
};

// Runs `seconds` of frames at fps through the limiter (time starting afresh at 100 s) and
// analyses what it shows, as vort-capture --flashes would.
static Shown runLimiter(double fps, double seconds, float (*level)(double t))
{
    Shown shown;
    FlashAnalyser analyser;
    FlashPixels drawn, out;
    static FlashPicture picture;
    vortLimitFlashes(0.0);  // an earlier time: the limiter starts afresh
    for (long n = 0; n / fps < seconds; n++) {
        double t = 100.0 + n / fps;
        drawFrame(level(t - 100.0), 0.5f);
        vortReadPicture(&drawn);
        vortLimitFlashes(t);
        vortReadPicture(&out);
        shown.untouched = shown.untouched && drawn.bytes == out.bytes;
        vortMakeFlashPicture(out.bytes.data(), out.width, out.height, out.width * 4, FLASH_BGRA, &picture);
        FlashFrame frame = vortAnalyseFlashes(&analyser, picture, t);
        shown.worst = std::max(shown.worst, frame.verdict);
        shown.most = std::max(shown.most, vortFlashCount(frame));
    }
    return shown;
}

static float strobe(double t)
{
    return std::fmod(t * 6.0, 1.0) < 0.5 ? 0.9f : 0.1f;
}

static float everyOtherFrameAtFive(double t)
{
    return (long)std::lround(t * 5.0) % 2 ? 0.9f : 0.1f;
}

static float calm(double t)
{
    return 0.3f + 0.02f * (float)std::sin(t);
}

TEST_F(FlashLimiterGL, StrobingStaysUnderTheThresholdAtAnyRate)
{
    struct Case {
        const char *name;
        double fps;
        float (*level)(double);
    } cases[] = {
        {"6 Hz at 60 fps", 60.0, strobe},
        {"6 Hz at 30 fps", 30.0, strobe},
        {"every frame at 5 fps", 5.0, everyOtherFrameAtFive},
    };
    for (const Case &c : cases) {
        Shown shown = runLimiter(c.fps, 8.0, c.level);
        EXPECT_EQ(shown.worst, FLASH_PASS) << c.name;
        EXPECT_LE(shown.most, FLASH_GENTLE_TRANSITIONS) << c.name;
        EXPECT_GE(shown.most, 1) << c.name << ": the limiter lets some change through";
        EXPECT_FALSE(shown.untouched) << c.name;
    }
}

// Without the limiter the same strobes fail, so the case above measures the limiter's work.
TEST_F(FlashLimiterGL, TheStrobesFailUnlimited)
{
    for (auto level : {strobe, everyOtherFrameAtFive}) {
        FlashAnalyser analyser;
        static FlashPicture picture;
        FlashPixels drawn;
        FlashVerdict worst = FLASH_PASS;
        double fps = level == strobe ? 60.0 : 5.0;
        for (long n = 0; n / fps < 8.0; n++) {
            drawFrame(level(n / fps), 0.5f);
            vortReadPicture(&drawn);
            vortMakeFlashPicture(drawn.bytes.data(), drawn.width, drawn.height, drawn.width * 4, FLASH_BGRA, &picture);
            worst = std::max(worst, vortAnalyseFlashes(&analyser, picture, n / fps).verdict);
        }
        EXPECT_TRUE(vortFlashFails(worst));
    }
}

TEST_F(FlashLimiterGL, CalmFramesComeOutAsDrawn)
{
    Shown shown = runLimiter(60.0, 2.0, calm);
    EXPECT_TRUE(shown.untouched);
    EXPECT_EQ(shown.most, 0);
}

// After a strobe, once the budget allows the change again, the frames are the show's own.
TEST_F(FlashLimiterGL, FramesReturnToTheShowAfterAStrobe)
{
    FlashPixels drawn, out;
    vortLimitFlashes(0.0);
    for (long n = 0; n < 240; n++) {
        double t = 100.0 + n / 60.0;
        drawFrame(n < 120 ? strobe(t) : 0.3f, 0.5f);
        vortReadPicture(&drawn);
        vortLimitFlashes(t);
        vortReadPicture(&out);
    }
    EXPECT_EQ(drawn.bytes, out.bytes);
}

// The mix is in linear light: half of black and white is the level whose light is half of white's.
TEST(FlashLimiter, PixelsMixInLinearLight)
{
    unsigned char black[4] = {0, 0, 0, 255}, white[4] = {255, 255, 255, 7}, out[4];
    vortMixPixels(black, white, 0.5f, 1, out);
    EXPECT_EQ(out[0], vortSrgbLevel(0.5f));
    EXPECT_EQ(out[0], 188);
    EXPECT_EQ(out[3], 7);
    vortMixPixels(black, white, 0.0f, 1, out);
    EXPECT_EQ(out[1], 0);
}
