// The author's overlay: its text, its frame rate over the last second, and its pixels, which
// appear in the top-left corner only when it is on and leave the rest of the frame and the GL
// state as they were.
#include "app/display.h"
#include "app/timer.h"
#include "host/hud.h"
#include "render/render_state.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <vector>

TEST(Hud, TextShowsPatternBeatRateScaleStateAndLoop)
{
    struct Case {
        float position;
        bool frozen;
        int fps;
        float scale;
        float loopStart, loopEnd;
        const char *text;
    } cases[] = {
        {12.375f, false, 58, 1.0f, 0.0f, 0.0f, "pattern 12  beat 06.00  (12.3750)\n58 fps  scale 1.00  live"},
        {0.0f, true, 9, 0.25f, 0.0f, 0.0f, "pattern 0  beat 00.00  (0.0000)\n9 fps  scale 0.25  frozen"},
        {12.03125f, true, 10, 0.42f, 12.0f, 12.5f,
         "pattern 12  beat 00.50  (12.0312)\n10 fps  scale 0.42  frozen\nloop 12.000 : 12.500"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vortHudText(c.position, c.frozen, c.fps, c.scale, c.loopStart, c.loopEnd), c.text);
}

TEST(Hud, FrameRateCountsTheLastSecond)
{
    vortUseVirtualTime(5000);
    int rate = 0;
    for (unsigned t = 5000; t < 7000; t += 100) {
        vortSetVirtualTicks(t);
        rate = vortHudCountFrame();
    }
    EXPECT_EQ(rate, 10);
    vortSetVirtualTicks(7800);
    EXPECT_EQ(vortHudCountFrame(), 2);  // 6900 and 7800
    vortSetVirtualTicks(8800);
    EXPECT_EQ(vortHudCountFrame(), 1);  // a frame a whole second old no longer counts
}

static std::vector<unsigned char> readFrame()
{
    std::vector<unsigned char> pixels((size_t)vortScreenWidth * vortScreenHeight * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, vortScreenWidth, vortScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// A frame with something in every corner: a grey field and a red square at the top left.
static void drawBackground()
{
    const float grey[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    vortResetState(grey);
    glViewport(0, 0, vortScreenWidth, vortScreenHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 0.0f, 0.0f);
    glRectf(0.0f, 0.5f, 0.5f, 1.0f);
}

TEST(Hud, PixelsChangeInTheCornerOnlyWhenOn)
{
    openTestContext();
    int w = vortScreenWidth, h = vortScreenHeight;
    drawBackground();
    std::vector<unsigned char> before = readFrame();

    vortHudOn = 0;
    vortDrawHud(12.0f);
    EXPECT_EQ(readFrame(), before) << "the overlay drew while off";

    GLint viewport[4], mode, texture;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    GLboolean blend = glIsEnabled(GL_BLEND);

    vortHudOn = 1;
    vortDrawHud(12.0f);
    std::vector<unsigned char> after = readFrame();
    vortHudOn = 0;

    // Rows are bottom first: the overlay sits in the top rows from the left edge, short of the right one.
    int changedTopLeft = 0, changedElsewhere = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            size_t i = ((size_t)y * w + x) * 4;
            bool changed = after[i] != before[i] || after[i + 1] != before[i + 1] || after[i + 2] != before[i + 2];
            bool corner = y >= h * 3 / 4 && x < w - 1;
            (corner ? changedTopLeft : changedElsewhere) += changed;
        }
    EXPECT_GT(changedTopLeft, w * h / 50) << "no overlay in the top-left corner";
    EXPECT_EQ(changedElsewhere, 0);
    // The very top-left pixel lies on the dark panel: darker than the red square below it.
    size_t topLeft = ((size_t)(h - 1) * w) * 4;
    EXPECT_LT(after[topLeft], 160);

    GLint viewportAfter[4], modeAfter, textureAfter;
    glGetIntegerv(GL_VIEWPORT, viewportAfter);
    glGetIntegerv(GL_MATRIX_MODE, &modeAfter);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureAfter);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), std::vector<GLint>(viewportAfter, viewportAfter + 4));
    EXPECT_EQ(mode, modeAfter);
    EXPECT_EQ(texture, textureAfter);
    EXPECT_EQ(blend, glIsEnabled(GL_BLEND));
}

// The overlay shows the position the frame was drawn at, whatever the clock says by the time the
// overlay is drawn (here no music plays, so the clock reads 0).
TEST(Hud, ShowsThePositionOfTheFrame)
{
    openTestContext();
    vortHudOn = 1;
    std::vector<unsigned char> shown[3];
    const float positions[3] = {12.0f, 12.4375f, 12.0f};
    vortUseVirtualTime(20000);
    for (int i = 0; i < 3; i++) {
        vortSetVirtualTicks(20000 + 2000 * i);  // one frame in each last second: the rate reads the same
        drawBackground();
        vortDrawHud(positions[i]);
        shown[i] = readFrame();
    }
    vortHudOn = 0;
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
}
