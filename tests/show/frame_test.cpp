// Whole frames of the timeline as draw records: which layers a moment draws, in which order and
// with which blend, and each layer's pictures, brightness, scales and offsets at chosen moments.
// No GL.
#include "show/timeline.h"

#include "render/render_state.h"
#include "show/cues.h"
#include "show/glow_look.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

static const float SILENT[4] = {0, 0, 0, 0};
static const float LOUD[4] = {1, 1, 1, 1};

static std::string pictureName(const ShowDraw &draw)
{
    static const char *const names[] = {"video", "slide", "tile", "logo", "title", "credits", "quote"};
    return names[draw.picture];
}

static std::string blendName(unsigned flags)
{
    if (flags == 0)
        return "opaque";
    if (flags == VORT_ADD)
        return "add";
    if (flags == VORT_MULINV)
        return "darken";
    return "flags " + std::to_string(flags);
}

// The records of a list as "picture quad blend" in drawing order, comma separated.
static std::string shape(const ShowDrawList &list)
{
    static const char *const quads[] = {"fill", "scaled", "sprite"};
    std::string text;
    for (int k = 0; k < list.count; k++) {
        const ShowDraw &d = list.draws[k];
        text += (k ? ", " : "") + pictureName(d) + " " + quads[d.quad] + " " + blendName(d.flags);
    }
    return text;
}

static std::string repeated(const std::string &part, int times)
{
    std::string text;
    for (int k = 0; k < times; k++)
        text += (k ? ", " : "") + part;
    return text;
}

static const std::string WALL = repeated("tile sprite add, slide sprite add", 15);

static void expectSprite(const ShowDraw &d, ShowPicture picture, int slide, float alpha, float sx, float sy, float sz,
                         float x, float y, unsigned flags)
{
    EXPECT_EQ(d.quad, QUAD_SPRITE);
    EXPECT_EQ(d.picture, picture);
    if (picture == PICTURE_SLIDE) {
        EXPECT_EQ(d.slide, slide);
    }
    EXPECT_NEAR(d.alpha, alpha, 1e-4f);
    EXPECT_FLOAT_EQ(d.scale[0], sx);
    EXPECT_FLOAT_EQ(d.scale[1], sy);
    EXPECT_FLOAT_EQ(d.scale[2], sz);
    EXPECT_NEAR(d.offset[0], x, 1e-4f);
    EXPECT_NEAR(d.offset[1], y, 1e-4f);
    EXPECT_EQ(d.flags, flags);
}

static void expectVideo(const ShowDraw &d, float alpha, unsigned flags)
{
    EXPECT_EQ(d.quad, QUAD_FILL);
    EXPECT_EQ(d.picture, PICTURE_VIDEO);
    EXPECT_NEAR(d.alpha, alpha, 1e-4f);
    EXPECT_EQ(d.flags, flags);
}

// The layers of whole frames: the scene and clip, and the records of the three places in order.
TEST(ShowFrames, LayersOfWholeFrames)
{
    const struct {
        float t;
        const float *s;
        ShowScene scene;
        int clip;
        std::string underGrain, overGrain, overGlow;
    } frames[] = {
        // The opening: both video layers over the glow, the logo with its shadow; no slide show yet.
        {0.0f, SILENT, SHOW_TANK_SCENE, 0, "video fill add, slide sprite darken", "",
         "video fill add, video fill add, logo sprite darken, logo scaled add"},
        {2.9f, SILENT, SHOW_TANK_SCENE, 0, "video fill add, slide sprite darken", "",
         "video fill add, video fill add, title sprite darken, title scaled add"},
        // The opening video ends at 3.
        {3.0f, SILENT, SHOW_TANK_SCENE, 0, "video fill add, slide sprite darken", "",
         "video fill add, title sprite darken, title scaled add"},
        // ts = 5.61: the slide flash, with its streak only where it adds.
        {5.55f, LOUD, SHOW_TANK_SCENE, 0, "video fill add, slide sprite darken", "slide sprite add, slide sprite add",
         "video fill add, slide sprite darken, credits sprite darken, credits scaled add"},
        // The wall in the frame and over the glow, after the flash of ts = 6.5.
        {6.5f, SILENT, SHOW_TANK_SCENE, 1, "video fill add, slide sprite darken",
         "slide sprite add, slide sprite add, " + WALL, "video fill add, slide sprite darken, " + WALL},
        // The wall of [22, 24) is in the frame only; no slide show between 20 and 23.
        {22.3f, SILENT, SHOW_TANK_SCENE, 11, "video fill add, slide sprite darken", WALL, "video fill add"},
        // A helicopter eighth with the vertical conveyor, under the wall in the frame.
        {23.05f, SILENT, SHOW_HELICOPTER_SCENE, 5, "video fill add, slide sprite darken",
         repeated("slide sprite add", 4) + ", " + WALL, "video fill add, " + repeated("slide sprite darken", 4)},
        // The cut-in is drawn opaque and shows clip 7.
        {26.3f, SILENT, SHOW_TANK_SCENE, 7, "video fill opaque, slide sprite darken", "", "video fill add"},
        // ts = 20.81 lies in the slide show's hole: not even the flash.
        {20.75f, LOUD, SHOW_TANK_SCENE, 0, "video fill add, slide sprite darken", "", "video fill add"},
        // The last frame with video layers and slides, and the first without.
        {34.2f, SILENT, SHOW_TANK_SCENE, 11, "video fill add, slide sprite darken", repeated("slide sprite add", 4),
         "video fill add, " + repeated("slide sprite darken", 4)},
        {34.25f, SILENT, SHOW_TANK_SCENE, 11, "slide sprite darken", "", ""},
        {35.5f, SILENT, SHOW_TANK_SCENE, 8, "slide sprite darken", "", "quote sprite darken, quote scaled add"},
    };
    for (const auto &f : frames) {
        SCOPED_TRACE(testing::Message() << "t = " << f.t);
        ShowFrame frame = showFrame(f.t, f.s);
        EXPECT_EQ(frame.scene, f.scene);
        EXPECT_EQ(frame.clip, f.clip);
        EXPECT_EQ(shape(frame.underGrain), f.underGrain);
        EXPECT_EQ(shape(frame.overGrain), f.overGrain);
        EXPECT_EQ(shape(frame.overGlow), f.overGlow);
    }
}

// The values the frame hands on: flash, cut-in, scene time, grain, stretch and the glow, which
// takes the pump after the early swell.
TEST(ShowFrames, SharedValuesOfAFrame)
{
    ShowFrame cut = showFrame(26.3f, SILENT);
    EXPECT_NEAR(cut.flash, 0.4f, 1e-4f);
    EXPECT_NEAR(cut.cutIn, 0.8f, 1e-4f);
    EXPECT_NEAR(cut.sceneTime, 26.3f, 1e-6f);  // the tank's time without music

    ShowFrame heli = showFrame(25.0f, LOUD);
    EXPECT_EQ(heli.scene, SHOW_HELICOPTER_SCENE);
    EXPECT_EQ(heli.sceneTime, 25.0f);  // the helicopter scene runs on the music position
    ShowFrame tank = showFrame(24.0f, LOUD);
    EXPECT_EQ(tank.scene, SHOW_TANK_SCENE);
    EXPECT_NEAR(tank.sceneTime, 24.0f + 0.15f * 0.0225f, 1e-5f);

    // t = 1, silent: P = 0.5, after the swell 0.815.
    ShowFrame early = showFrame(1.0f, SILENT);
    EXPECT_NEAR(early.glow.level, 0.815f, 1e-4f);
    EXPECT_NEAR(early.glow.tint[0], 0.75f * 1.0f * 0.2f, 1e-4f);  // clamp(0.815 + 0.25) = 1
    EXPECT_NEAR(early.grain, 0.1f + 0.125f * (1.0f - 0.017037f), 1e-4f);
    EXPECT_EQ(early.passes.stretch, 0.0f);
    const float pushed[4] = {0, 1, 1, 1};
    EXPECT_NEAR(showFrame(5.0f, pushed).passes.stretch, 0.25f, 1e-6f);
}

// The first video layer takes the pump as it is, the one over the glow the pump after the early
// swell; a cut-in replaces the first by the clip drawn opaque.
TEST(ShowFrames, VideoLayersTakeThePumpBeforeAndAfterTheSwell)
{
    ShowFrame early = showFrame(1.0f, SILENT);
    expectVideo(early.underGrain.draws[0], 0.25f, VORT_ADD);    // 0.5 ease(1.5 x 0.5 - 0.25)
    expectVideo(early.overGlow.draws[0], 0.853553f, VORT_ADD);  // the opening video: ease(0.75)
    expectVideo(early.overGlow.draws[1], 0.350694f, VORT_ADD);  // 0.5 ease(1.5 x 0.815 - 0.5) ease(0.75)

    const struct {
        float t, cutIn, pump;
        float alpha;
        unsigned flags;
    } layers[] = {
        {26.3f, 0.8f, 3.0f, 0.8f, 0},  {5.0f, 0.0f, 0.5f, 0.25f, VORT_ADD},
        {5.0f, 0.0f, 0.0f, 0.0f, VORT_ADD}, {34.2f, 0.0f, 0.5f, 0.25f, VORT_ADD},
    };
    for (const auto &l : layers) {
        SCOPED_TRACE(testing::Message() << "t = " << l.t << " D = " << l.cutIn);
        ShowDrawList list{};
        showVideoLayer(l.t, l.cutIn, l.pump, &list);
        ASSERT_EQ(list.count, 1);
        expectVideo(list.draws[0], l.alpha, l.flags);
    }
    ShowDrawList none{};
    showVideoLayer(34.25f, 0.8f, 1.0f, &none);
    showPumpVideo(34.25f, 1.0f, &none);
    showOpeningVideo(3.0f, &none);
    EXPECT_EQ(none.count, 0);

    const struct {
        float t, alpha;
    } opening[] = {{0.0f, 0.0f}, {0.75f, 0.5f}, {1.5f, 1.0f}, {2.5f, 0.14645f}};
    for (const auto &o : opening) {
        ShowDrawList list{};
        showOpeningVideo(o.t, &list);
        ASSERT_EQ(list.count, 1) << "t = " << o.t;
        expectVideo(list.draws[0], o.alpha, VORT_ADD);
    }
    ShowDrawList pumped{};
    showPumpVideo(0.1f, 1.0f, &pumped);
    showPumpVideo(2.0f, 1.0f, &pumped);
    ASSERT_EQ(pumped.count, 2);
    expectVideo(pumped.draws[0], 0.0f, VORT_ADD);
    expectVideo(pumped.draws[1], 0.5f, VORT_ADD);
}

TEST(ShowFrames, DarkSlide)
{
    ShowDrawList list{};
    showDarkSlide(5.3f, SILENT, &list);
    showDarkSlide(1.0f, LOUD, &list);
    ASSERT_EQ(list.count, 2);
    expectSprite(list.draws[0], PICTURE_SLIDE, 16, 0.0f, 2.0f, -2.0f, 0.0f, 0.0f, 0.2f, VORT_MULINV);  // 84.8 mod 17
    // ease(1 x 1 - 0.25); offsets 0.2 sin 3 and 0.2 cos 2.
    expectSprite(list.draws[1], PICTURE_SLIDE, 16, 0.853553f, 2.0f, -2.0f, 0.0f, 0.0282240f, -0.0832294f,
                 VORT_MULINV);
}

TEST(ShowFrames, SlideFlashAndItsStreak)
{
    const float s[4] = {0.0f, 0.5f, 0.25f, 0.75f};
    ShowDrawList added{}, darkened{};
    showSlideShow(5.55f, s, VORT_ADD, &added);
    showSlideShow(5.55f, s, VORT_MULINV, &darkened);
    // Slide trunc(88.8) mod 17 = 3, moved right by 0.04 (s2 + s1).
    ASSERT_EQ(added.count, 2);
    expectSprite(added.draws[0], PICTURE_SLIDE, 3, 0.5f, 0.625f, -0.9375f, 1.0f, 0.03f, 0.0f, VORT_ADD);
    expectSprite(added.draws[1], PICTURE_SLIDE, 3, 0.75f, 62.5f, -0.9375f, 1.0f, 0.03f, 0.0f, VORT_ADD);
    ASSERT_EQ(darkened.count, 1);
    expectSprite(darkened.draws[0], PICTURE_SLIDE, 3, 0.5f, 0.625f, -0.9375f, 1.0f, 0.03f, 0.0f, VORT_MULINV);
}

TEST(ShowFrames, ConveyorPictures)
{
    const float s[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Vertical at ts 4.1: u = 0.7, v = 0.2; each picture's alpha is its own bin.
    ShowDrawList vertical{};
    showSlideShow(4.1f, s, VORT_ADD, &vertical);
    ASSERT_EQ(vertical.count, 4);
    expectSprite(vertical.draws[0], PICTURE_SLIDE, 4, 0.3f, 0.5f, -0.75f, 1.0f, -0.5f, 0.6f, VORT_ADD);
    expectSprite(vertical.draws[1], PICTURE_SLIDE, 5, 0.4f, 0.5f, -0.75f, 1.0f, -0.5f, -0.9f, VORT_ADD);
    expectSprite(vertical.draws[2], PICTURE_SLIDE, 6, 0.1f, 0.5f, -0.75f, 1.0f, 0.5f, -0.6f, VORT_ADD);
    expectSprite(vertical.draws[3], PICTURE_SLIDE, 7, 0.2f, 0.5f, -0.75f, 1.0f, 0.5f, 0.9f, VORT_ADD);
    // Horizontal at ts 16.8: u = 0.1, v = 0.6; the slide after 16 is 0 again.
    ShowDrawList horizontal{};
    showSlideShow(16.8f, s, VORT_MULINV, &horizontal);
    ASSERT_EQ(horizontal.count, 2);
    expectSprite(horizontal.draws[0], PICTURE_SLIDE, 16, 0.4f, 0.5f, -0.75f, 1.0f, -0.8f, 0.0f, VORT_MULINV);
    expectSprite(horizontal.draws[1], PICTURE_SLIDE, 0, 0.4f, 0.5f, -0.75f, 1.0f, 0.2f, 0.0f, VORT_MULINV);
    ShowDrawList none{};
    showSlideShow(13.0f, LOUD, VORT_ADD, &none);
    EXPECT_EQ(none.count, 0);
}

TEST(ShowFrames, SlideWallWindowsAndCells)
{
    const struct {
        float t;
        ShowPlace place;
        int count;
    } windows[] = {
        {5.99f, PLACE_IN_FRAME, 0},  {6.0f, PLACE_IN_FRAME, 30},   {6.0f, PLACE_OVER_GLOW, 30},
        {7.99f, PLACE_OVER_GLOW, 30}, {8.0f, PLACE_IN_FRAME, 0},   {22.0f, PLACE_IN_FRAME, 30},
        {22.0f, PLACE_OVER_GLOW, 0}, {23.99f, PLACE_IN_FRAME, 30}, {24.0f, PLACE_IN_FRAME, 0},
    };
    for (const auto &w : windows) {
        ShowDrawList list{};
        showSlideWall(w.t, SILENT, w.place, &list);
        EXPECT_EQ(list.count, w.count) << "t = " << w.t << (w.place == PLACE_IN_FRAME ? " in frame" : " over glow");
    }
    // At 6.5 the fade is ease(0.75); the brightness wave 0.2 + 0.3 sin(52 + 0.3 i + 0.3 i j).
    ShowDrawList wall{};
    showSlideWall(6.5f, SILENT, PLACE_OVER_GLOW, &wall);
    ASSERT_EQ(wall.count, 30);
    // Cell n is drawn as records 2n (the tile) and 2n + 1 (its slide), i outer, j inner.
    expectSprite(wall.draws[0], PICTURE_BLUE_TILE, 0, 0.423352f, 0.25f, -0.375f, 1.0f, -1.0f, -0.75f, VORT_ADD);
    expectSprite(wall.draws[1], PICTURE_SLIDE, 9, 0.423352f, 0.25f, -0.375f, 1.0f, -1.0f, -0.75f, VORT_ADD);
    expectSprite(wall.draws[15], PICTURE_SLIDE, 3, 0.423352f, 0.25f, -0.375f, 1.0f, 0.0f, 0.0f, VORT_ADD);  // n = 7
    expectSprite(wall.draws[28], PICTURE_BLUE_TILE, 0, 0.223357f, 0.25f, -0.375f, 1.0f, 1.0f, 0.75f, VORT_ADD);
    // Loud bins 1 and 3 add 1 before the fade; at 7 the fade is whole.
    ShowDrawList loud{};
    showSlideWall(7.0f, LOUD, PLACE_IN_FRAME, &loud);
    EXPECT_NEAR(loud.draws[0].alpha, 1.2f + 0.3f * sinf(56.0f), 1e-4f);
}

TEST(ShowFrames, CaptionsWithTheirShadows)
{
    const struct {
        float t;
        int count;
        ShowPicture picture;
        float alpha, sx, sy;
    } cases[] = {
        {0.0f, 2, PICTURE_LOGO, 0.0f, 0.66f, -0.5f},          {0.5f, 2, PICTURE_LOGO, 0.5f, 0.66f, -0.5f},
        {1.0f, 2, PICTURE_LOGO, 1.0f, 0.66f, -0.5f},          {2.0f, 2, PICTURE_TITLE, 0.0f, 0.66f, -0.5f},
        {5.0f, 2, PICTURE_CREDITS, 1.0f, 0.66f, -0.5f},       {6.0f, 0, PICTURE_LOGO, 0, 0, 0},
        {34.7f, 0, PICTURE_LOGO, 0, 0, 0},                    {34.75f, 2, PICTURE_QUOTE, 0.0f, 0.99f, -0.375f},
        {34.75f + 1.0f / 3.0f, 2, PICTURE_QUOTE, 0.96194f, 0.99f, -0.375f},
        {36.7f, 2, PICTURE_QUOTE, 0.0f, 0.99f, -0.375f},      {36.75f, 0, PICTURE_LOGO, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        ShowDrawList list{};
        showCaption(c.t, &list);
        ASSERT_EQ(list.count, c.count);
        if (c.count == 0)
            continue;
        // A dark shadow a little right and down, then the caption added over the whole picture.
        expectSprite(list.draws[0], c.picture, 0, c.alpha, c.sx, c.sy, 1.0f, 0.005f, -0.005f, VORT_MULINV);
        const ShowDraw &caption = list.draws[1];
        EXPECT_EQ(caption.quad, QUAD_SCALED);
        EXPECT_EQ(caption.picture, c.picture);
        EXPECT_NEAR(caption.alpha, c.alpha, 1e-4f);
        EXPECT_FLOAT_EQ(caption.scale[0], c.sx);
        EXPECT_FLOAT_EQ(caption.scale[1], c.sy);
        EXPECT_FLOAT_EQ(caption.scale[2], 1.0f);
        EXPECT_EQ(caption.flags, VORT_ADD);
    }
}

// Reduced flashing softens the slide flash and the glow's bursts, and decides every other frame
// (and every other part of those) exactly as the normal show.
TEST(ShowFrames, GentleSoftensTheBurstsAndNothingElse)
{
    const float s[4] = {0.0f, 0.5f, 0.25f, 0.75f};
    ShowDrawList added{};
    showSlideShow(5.55f, s, VORT_ADD, &added, true);
    ASSERT_EQ(added.count, 2);
    expectSprite(added.draws[0], PICTURE_SLIDE, 3, 0.25f, 0.625f, -0.9375f, 1.0f, 0.03f, 0.0f, VORT_ADD);
    expectSprite(added.draws[1], PICTURE_SLIDE, 3, 0.375f, 62.5f, -0.9375f, 1.0f, 0.03f, 0.0f, VORT_ADD);

    // The burst at 12 and the first flash at 26: the spectrum's part of the gain stays, the burst
    // is a quarter.
    struct Burst {
        float t, burst;
    } bursts[] = {{12.0f, 20.0f}, {26.0f + 1e-4f, 15.0f * std::pow(1.0f - 2e-4f, 5.0f)}};
    for (const Burst &b : bursts) {
        float flash = showFlashCut(b.t).flash;
        EXPECT_NEAR(showGlowGain(b.t, flash, s) - showGlowGain(b.t, flash, s, true), 0.75f * b.burst, 1e-3f)
            << "t = " << b.t;
    }

    // Every frame outside the bursts and slide flashes, a sixty-fourth of a pattern apart.
    int same = 0;
    for (int k = 0; k < 37 * 64; k++) {
        float t = k / 64.0f;
        ShowFrame normal = showFrame(t, s), gentle = showFrame(t, s, true);
        bool burst = showGlowGain(t, normal.flash, SILENT) > 0.2f;
        bool slideFlash = t < CUE_FINALE && showSlideShowMode(t + 0.02f * (s[2] + s[0] + s[3])) == SLIDES_FLASH;
        bool equal = memcmp(&normal, &gentle, sizeof normal) == 0;
        EXPECT_EQ(equal, !burst && !slideFlash) << "t = " << t;
        same += equal;
    }
    EXPECT_GT(same, 37 * 64 * 3 / 4);
}

// The layers over the glow go to half the window's size only below half scale, and only where they
// cover more than a third of the window: the slide show and its video layers do, the tank in its
// fire under a caption does not.
TEST(ShowFrames, LayersOverTheGlowAtHalfSizeBelowHalfScaleWhereTheyCoverMuch)
{
    struct Case {
        float t, smallestPicture;
        bool halfSize;
    } cases[] = {
        {5.0f, 0.25f, true}, {5.0f, 0.49f, true}, {5.0f, 0.5f, false}, {5.0f, 1.0f, false},
        {13.5f, 0.25f, false}, {13.5f, 1.0f, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(showFrame(c.t, SILENT, false, c.smallestPicture).layersHalfSize, c.halfSize)
            << "t = " << c.t << ", picture scale " << c.smallestPicture;
}
