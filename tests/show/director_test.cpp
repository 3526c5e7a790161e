// Whole frames of the director on the virtual music clock over the stand-in media: the state it
// keeps between frames, the live video in the last slide, and a window picture inside the bars.
#include "show/director.h"

#include "audio/music.h"
#include "host/startup.h"
#include "render/caps.h"
#include "render/picture_scale.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "show/assets.h"
#include "show/life_cycle.h"
#include "show/music_track.h"
#include "show/timeline.h"
#include "tests/support/gl_context.h"
#include "tests/support/message_catcher.h"
#include "texture/image_loading.h"
#include "texture/render_to_texture.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

// The show loaded and its music opened on the virtual output, as the capture tool does.
static void startShow()
{
    openTestContext(256, 256);
    vortDisplay.aspect = 16.0f / 9.0f;
    vortDisplay.letterbox = 0.5f;  // the picture is rows 64..191 of the 256 x 256 window
    vortShowStarted = 0;
    loadShowAssets();
    vortShowStarted = 1;
    vortMusicUseVirtualOutput();
    vortMusicPlay(VORT_MUSIC_FILE, VORT_MUSIC_BPM, 0);
}

static void frameAt(float patterns)
{
    vortMusicSetVirtualPosition(patterns * 16.0 / VORT_MUSIC_BPM * 60000.0);
    drawShowFrame();
}

TEST(ShowDirector, FramesKeepTheTimeStepAndFlashAndEndOnTheWindow)
{
    MessageCatcher catcher;
    startShow();
    const struct {
        float t, step, flash;
    } frames[] = {
        {26.3f, 26.3f, 0.4f},  // the first frame steps from 0
        {26.1f, -0.2f, 0.8f},  // a step back after a seek
        {26.1f, 0.0f, 0.8f},   // the music standing still
        {5.0f, -21.1f, 0.0f},
    };
    for (const auto &f : frames) {
        SCOPED_TRACE(testing::Message() << "t = " << f.t);
        frameAt(f.t);
        EXPECT_NEAR(showPrevTime, f.t, 1e-3f);
        EXPECT_NEAR(showTimeStep, f.step, 1e-3f);
        EXPECT_NEAR(flashLevel, f.flash, 1e-3f);
        EXPECT_EQ(vortRenderTarget, nullptr);
        // The last layers go to the window picture: the bars stay black.
        for (int y : {0, 63, 192, 255})
            for (int x : {0, 128, 255}) {
                Pixel p = readPixel(x, y);
                EXPECT_EQ(p.r + p.g + p.b, 0) << x << ", " << y;
            }
    }
    EXPECT_TRUE(catcher.texts().empty());
    vortMusicStop();
}

// With a loop A:B, the first frame once the clock has passed B is the frame of A: drawn at A, with
// the spectrum of A, and the clock left at A for the frames after it.
TEST(ShowDirector, TheFrameAfterALoopWrapIsTheFrameOfItsStart)
{
    MessageCatcher catcher;
    startShow();
    vortSetMusicLoop(12.0f, 12.5f);
    vortMusicSeek(12.0f);  // where the wrap puts the clock
    drawShowFrame();
    std::vector<float> spectrumAtStart(vortSpectrum, vortSpectrum + 8);
    frameAt(12.45f);
    vortMusicSetVirtualPosition(12.55 * 16.0 / VORT_MUSIC_BPM * 60000.0);
    vortDrawAuthorFrame();
    EXPECT_FLOAT_EQ(showPrevTime, 12.0f);
    EXPECT_NEAR(showTimeStep, -0.45f, 1e-3f);  // the clock reads whole milliseconds
    EXPECT_EQ(std::vector<float>(vortSpectrum, vortSpectrum + 8), spectrumAtStart);
    EXPECT_FLOAT_EQ(vortMusicTime(), 12.0f);
    vortSetMusicLoop(0.0f, 0.0f);
    EXPECT_TRUE(catcher.texts().empty());
    vortMusicStop();
}

// The window picture (rows 64..191 of the window) as RGB.
static std::vector<int> windowPicture()
{
    std::vector<unsigned char> rgba(256 * 128 * 4);
    glReadPixels(0, 64, 256, 128, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<int> rgb;
    for (size_t i = 0; i < rgba.size(); i++)
        if (i % 4 != 3)
            rgb.push_back(rgba[i]);
    return rgb;
}

static double meanDifference(const std::vector<int> &a, const std::vector<int> &b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); i++)
        sum += std::abs(a[i] - b[i]);
    return sum / a.size();
}

// Below half scale the layers over the glow (here the opening video, the slides and the logo's
// caption) go through their half-size texture, which is magnified to the window last: the window
// shows the same picture as at full scale, only softer, inside the same bars. At half scale and up
// they are drawn on the window itself.
TEST(ShowDirector, BelowHalfScaleTheLayersOverTheGlowAreMagnifiedToTheWindow)
{
    MessageCatcher catcher;
    startShow();
    ASSERT_TRUE(vortFastDrawing);
    ASSERT_NE(texLayers, nullptr);
    const float moment = 1.2f;
    frameAt(moment);
    std::vector<int> full = windowPicture();
    // Softer and with new grain, a frame differs from the full-scale one by about 10 levels a
    // channel; one whose layers never reach the window, by about 200.
    for (float scale : {0.5f, 0.42f, 0.25f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        vortSetPictureScale(scale);
        frameAt(moment);
        EXPECT_EQ(vortRenderTarget, nullptr);
        EXPECT_LT(meanDifference(windowPicture(), full), 20.0);
        for (int y : {0, 63, 192, 255})
            for (int x : {0, 128, 255}) {
                Pixel p = readPixel(x, y);
                EXPECT_EQ(p.r + p.g + p.b, 0) << x << ", " << y;
            }
    }
    vortSetPictureScale(1.0f);
    EXPECT_TRUE(catcher.texts().empty());
    vortMusicStop();
}

// The records the director leaves out are those that, drawn, would leave every pixel as it was:
// each case is drawn as the director draws it, as a whole-window slide and as a sprite, over a
// picture of another colour.
// The invisible ones leave it unchanged; the others, at half alpha or multiplying, change it.
TEST(ShowDirector, LeavesOutOnlyRecordsThatChangeNoPixel)
{
    startShow();
    std::vector<unsigned char> grey(16 * 16 * 4, 160);
    Texture *texture = vortBlankTexture(16, 16, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
    vortUploadTexture(texture, grey.data());
    const struct {
        unsigned flags;
        float alpha;
        bool invisible;
    } cases[] = {
        {VORT_ADD, 0.0f, true},     {VORT_MULINV, 0.0f, true}, {VORT_ADD, 0.5f, false},
        {VORT_MULINV, 0.5f, false}, {VORT_MUL, 0.0f, false},
    };
    for (const auto &c : cases)
        for (int sprite = 0; sprite < 2; sprite++) {
            SCOPED_TRACE(testing::Message() << "flags " << c.flags << " alpha " << c.alpha << " sprite " << sprite);
            ShowDraw draw{sprite ? QUAD_SPRITE : QUAD_FILL, PICTURE_VIDEO, 0, c.alpha, {1, 1, 1}, {0, 0}, c.flags};
            EXPECT_EQ(showDrawIsInvisible(draw), c.invisible);
            glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            std::vector<unsigned char> before(256 * 256 * 4), after(256 * 256 * 4);
            glReadPixels(0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, before.data());
            if (sprite)
                vortDrawSprite(texture, c.alpha, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, c.flags);
            else
                vortDrawSlide(texture, c.alpha, c.flags);
            glReadPixels(0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, after.data());
            EXPECT_EQ(before == after, c.invisible);
        }
    // An opaque record replaces the picture whatever its alpha: never left out.
    EXPECT_FALSE(showDrawIsInvisible(ShowDraw{QUAD_FILL, PICTURE_VIDEO, 0, 0.0f, {1, 1, 1}, {0, 0}, 0}));
}
