// Slides, sprites and fills placed in pixels, and the loading bar's width step by step.
#include "render/screen_quads.h"

#include "host/startup.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "tests/engine/render/render_fixture.h"

#include <GL/gl.h>

struct Colour {
    int r, g, b;
};
constexpr Colour RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255}, BLACK{0, 0, 0};

static testing::AssertionResult pixelIs(int x, int y, Colour c)
{
    return pixelIs(x, y, c.r, c.g, c.b);
}

// Pixels well inside the four quarters of the rectangle x0..x1, y0..y1 (picture units).
static void expectQuarters(float x0, float x1, float y0, float y1, Colour topLeft, Colour topRight,
                           Colour bottomLeft, Colour bottomRight)
{
    float left = x0 + (x1 - x0) * 0.2f, right = x1 - (x1 - x0) * 0.2f;
    float bottom = y0 + (y1 - y0) * 0.2f, top = y1 - (y1 - y0) * 0.2f;
    EXPECT_TRUE(pixelIs(pictureX(left), pictureY(top), topLeft));
    EXPECT_TRUE(pixelIs(pictureX(right), pictureY(top), topRight));
    EXPECT_TRUE(pixelIs(pictureX(left), pictureY(bottom), bottomLeft));
    EXPECT_TRUE(pixelIs(pictureX(right), pictureY(bottom), bottomRight));
}

enum SlideCall { SLIDE, SCALED_UPRIGHT, SCALED_PLAIN, SCALED_HALF_HEIGHT };

static void drawSlideCase(SlideCall call, float alpha, unsigned flags)
{
    switch (call) {
    case SLIDE: vortDrawSlide(quadrantTexture(), alpha, flags); break;
    case SCALED_UPRIGHT: vortDrawSlideScaled(quadrantTexture(), alpha, 1, -1, 1, flags); break;
    case SCALED_PLAIN: vortDrawSlideScaled(quadrantTexture(), alpha, 1, 1, 1, flags); break;
    case SCALED_HALF_HEIGHT: vortDrawSlideScaled(quadrantTexture(), alpha, 1, -0.5f, 1, flags); break;
    }
}

TEST_F(RenderGL, SlidesShowExactlyTheImageAreaUprightOrMirrored)
{
    const Colour half{128, 0, 0};
    const struct {
        SlideCall call;
        float alpha;
        unsigned flags;
        float y0, y1; // vertical extent of the image in the picture
        Colour topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {SLIDE, 1.0f, VORT_NEAREST, -1, 1, RED, GREEN, BLUE, WHITE},
        {SCALED_UPRIGHT, 1.0f, VORT_NEAREST, -1, 1, RED, GREEN, BLUE, WHITE},
        {SCALED_PLAIN, 1.0f, VORT_NEAREST, -1, 1, BLUE, WHITE, RED, GREEN},
        {SCALED_HALF_HEIGHT, 1.0f, VORT_NEAREST, -0.5f, 0.5f, RED, GREEN, BLUE, WHITE},
        // Additive at half brightness over black.
        {SLIDE, 0.5f, VORT_NEAREST | VORT_ADD, -1, 1, half, {0, 128, 0}, {0, 0, 128}, {128, 128, 128}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "call " << c.call << " alpha " << c.alpha);
        paintAll(0, 0, 0, 0);
        drawSlideCase(c.call, c.alpha, c.flags);
        expectQuarters(-1, 1, c.y0, c.y1, c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);
        // The image meets the picture's corners; the padding never shows and the bars stay clear.
        for (int x : {0, SCREEN_W - 1})
            for (int y : {PICTURE_Y, PICTURE_Y + PICTURE_H - 1})
                EXPECT_FALSE(pixelIs(x, y, 255, 0, 255)) << x << ", " << y;
        EXPECT_TRUE(pixelIs(SCREEN_W / 2, PICTURE_Y - 1, BLACK));
        EXPECT_TRUE(pixelIs(SCREEN_W / 2, PICTURE_Y + PICTURE_H, BLACK));
    }
}

TEST_F(RenderGL, SpriteIsScaledThenMoved)
{
    paintAll(0, 0, 0, 0);
    vortDrawSprite(quadrantTexture(), 1.0f, 0.5f, -0.75f, 1.0f, -0.5f, 0.0f, 0.0f, VORT_NEAREST | VORT_CLAMP);
    // x -1..0 and y -0.75..0.75, upright because of the negative y scale.
    expectQuarters(-1, 0, -0.75f, 0.75f, RED, GREEN, BLUE, WHITE);
    const struct {
        float x, y;
        bool inside;
    } edges[] = {
        {-0.99f, 0.0f, true}, {-0.02f, 0.0f, true}, {0.02f, 0.0f, false},   {-0.5f, 0.73f, true},
        {-0.5f, 0.77f, false}, {-0.5f, -0.73f, true}, {-0.5f, -0.77f, false}, {0.5f, 0.0f, false},
    };
    for (const auto &e : edges) {
        bool black = pixelIs(pictureX(e.x), pictureY(e.y), BLACK);
        EXPECT_EQ(black, !e.inside) << "(" << e.x << ", " << e.y << ")";
    }
}

TEST_F(RenderGL, SpriteColourIsAlphaAndPlainSpriteTakesTheCallersColour)
{
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    paintAll(0, 0, 0, 0);
    vortDrawSprite(whiteTexture(), 0.25f, 0.5f, 0.5f, 1.0f, -0.5f, 0.0f, 0.0f, VORT_ADD);
    vortDrawSpritePlain(whiteTexture(), 0.5f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f, VORT_ADD);
    EXPECT_TRUE(pixelIs(pictureX(-0.5f), pictureY(0.0f), 64, 64, 64));
    EXPECT_TRUE(pixelIs(pictureX(0.5f), pictureY(0.0f), RED));
    // The caller's state and colour are as they were.
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(RenderGL, AlphaFillDarkensThePictureByHalf)
{
    paintAll(1, 1, 1, 1);
    const float shade[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    vortFillScreen(shade, VORT_ALPHA);
    EXPECT_TRUE(pixelIs(pictureX(0.0f), pictureY(0.0f), 128, 128, 128));
    EXPECT_TRUE(pixelIs(0, PICTURE_Y, 128, 128, 128));
    EXPECT_TRUE(pixelIs(SCREEN_W - 1, PICTURE_Y + PICTURE_H - 1, 128, 128, 128));
    EXPECT_TRUE(pixelIs(0, PICTURE_Y - 1, WHITE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// The offscreen driver keeps the presented picture in the back buffer.
static bool barAt(int x, int y)
{
    Pixel p = readPixel(x, y);
    return p.r > 250 && p.g > 250 && p.b > 250;
}

TEST_F(RenderGL, LoadingBarGrowsByAFiftiethPerStep)
{
    const int barY = PICTURE_Y + PICTURE_H / 2;
    // Loading runs in the context's initial state: the bar is wound clockwise and has no depth
    // clear, so culling and the depth test are off as a new context has them.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    for (int count : {0, 1, 25, 48, 50, 60}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        vortLoadingSteps = count;
        EXPECT_EQ(vortLoadingStep(), count + 1);
        EXPECT_EQ(vortLoadingSteps, count + 1);
        int end = count * SCREEN_W / 50; // first column right of the bar
        if (end > 0) {
            EXPECT_TRUE(barAt(0, barY));
            EXPECT_TRUE(barAt(end > SCREEN_W ? SCREEN_W - 1 : end - 2, barY));
            EXPECT_FALSE(barAt(2, barY + 20));
            EXPECT_FALSE(barAt(2, barY - 20));
        } else {
            EXPECT_FALSE(barAt(0, barY));
        }
        if (end < SCREEN_W) {
            EXPECT_FALSE(barAt(end + 2, barY));
        }
    }
}

TEST_F(RenderGL, LoadingBarIsSilentOnceTheShowHasStarted)
{
    vortLoadingSteps = 10;
    paintAll(0.0f, 0.0f, 1.0f, 1.0f);
    vortShowStarted = 1;
    EXPECT_EQ(vortLoadingStep(), 0);
    vortShowStarted = 0;
    EXPECT_EQ(vortLoadingSteps, 10);
    EXPECT_TRUE(pixelIs(0, 0, BLUE));
}
