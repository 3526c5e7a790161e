// The glow chain on a 256 x 256 picture: where a bright spot lands on the blurred levels, the tint
// and squaring of the first level, and which levels the composite adds at what brightness.
#include "effects/glow.h"

#include "host/startup.h"
#include "render/caps.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

constexpr int SIDE = 256;

class GlowGL : public testing::Test {
protected:
    void SetUp() override
    {
        openTestContext(SIDE, SIDE);
        vortDisplay.width = vortDisplay.height = SIDE;
        vortDisplay.texWidth = vortDisplay.texHeight = SIDE;
        vortDisplay.letterbox = 1.0f;
        vortShowStarted = 1;
        vortResetState(nullptr);
    }
    void TearDown() override
    {
        vortSetRenderTarget(nullptr);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
};

// The screen chain, made once: 256, 128, ... 4 texels a side, used areas filling each level.
static TextureChain *screenChain()
{
    static TextureChain *chain = vortTextureChain();
    return chain;
}

// The picture for the blur: black, with one bright texel of level 1 (a 2 x 2 block of level 0
// at x 128..129, y 128..129), drawn while level 0 is the render target.
static void drawBrightSpot(TextureChain *chain)
{
    vortSetRenderTarget(&chain->levels[0]);
    glViewport(0, 0, SIDE, SIDE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(128, 128, 2, 2);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

struct Rgb {
    int r, g, b;
};

// Texel (x, y) of a level, bottom row first as GL stores it.
static Rgb texel(const Texture &level, int x, int y)
{
    std::vector<unsigned char> pixels((size_t)level.width * level.height * 4);
    glBindTexture(GL_TEXTURE_2D, level.name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const unsigned char *p = &pixels[((size_t)y * level.width + x) * 4];
    return Rgb{p[0], p[1], p[2]};
}

static testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2)
{
    if (abs(got.r - want.r) <= tolerance && abs(got.g - want.g) <= tolerance && abs(got.b - want.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << "), expected ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

static const float WHITE[4] = {1, 1, 1, 1};

TEST_F(GlowGL, ABrightSpotSpreadsIntoARingOfFiveTapsOnLevelOne)
{
    TextureChain *chain = screenChain();
    ASSERT_EQ(chain->count, 7);
    drawBrightSpot(chain);
    vortGlowBlur(chain, 0, 2.0f, 5, WHITE);
    const Texture &level1 = chain->levels[1];
    // Level 0 holds the frame; the spot sits at texel (64, 64) of level 1.
    EXPECT_TRUE(near(texel(chain->levels[0], 128, 128), {255, 255, 255}));
    EXPECT_TRUE(near(texel(level1, 64, 64), {0, 0, 0})) << "the centre stays dark";
    // Tap 0 looks 2 texels up, so the texel 2 below the spot sees all of it at a fifth.
    EXPECT_TRUE(near(texel(level1, 64, 62), {51, 51, 51}));
    // The other four taps at 72-degree steps leave light on every side of the ring.
    int lit[4] = {0, 0, 0, 0};
    for (int y = 60; y <= 68; y++)
        for (int x = 60; x <= 68; x++) {
            int v = texel(level1, x, y).g;
            if (v == 0)
                continue;
            lit[(x > 64) + 2 * (y > 64)] += v;
        }
    for (int quadrant = 0; quadrant < 4; quadrant++)
        EXPECT_GT(lit[quadrant], 10) << "quadrant " << quadrant;
    EXPECT_EQ(vortRenderTarget, &chain->levels[chain->count - 1]);
}

TEST_F(GlowGL, OneTapShiftsStraightUpAndTintsOnlyTheFirstLevel)
{
    TextureChain *chain = screenChain();
    const float tint[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    drawBrightSpot(chain);
    vortGlowBlur(chain, 0, 2.0f, 1, tint);
    EXPECT_TRUE(near(texel(chain->levels[1], 64, 62), {255, 128, 64}));
    EXPECT_TRUE(near(texel(chain->levels[1], 64, 64), {0, 0, 0}));
    // Level 2 halves again and looks 2 of its texels up: the level-1 texel (64, 62) lands on the
    // corner of level-2 texel (32, 29) and gives it a quarter, with no second tint.
    EXPECT_TRUE(near(texel(chain->levels[2], 32, 29), {64, 32, 16}));
}

TEST_F(GlowGL, SquaringPassesRaiseTheFirstLevelToAPower)
{
    TextureChain *chain = screenChain();
    const float tint[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    const struct {
        int passes;
        Rgb spot;
    } cases[] = {{0, {255, 128, 64}}, {1, {255, 64, 16}}, {2, {255, 32, 4}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.passes << " passes");
        drawBrightSpot(chain);
        vortGlowBlur(chain, c.passes, 2.0f, 1, tint);
        EXPECT_TRUE(near(texel(chain->levels[1], 64, 62), c.spot, 3));
        EXPECT_TRUE(near(texel(chain->levels[1], 64, 64), {0, 0, 0}));
    }
}

TEST_F(GlowGL, BlurRestoresTheCallersStateAndAOneLevelChainOnlyGrabs)
{
    TextureChain *chain = screenChain();
    drawBrightSpot(chain);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    TextureChain single{1, chain->levels};
    vortGlowBlur(&single, 0, 2.0f, 5, WHITE);
    EXPECT_EQ(vortRenderTarget, &chain->levels[0]);
    EXPECT_TRUE(near(texel(chain->levels[0], 129, 129), {255, 255, 255}));
    vortGlowBlur(chain, 1, 2.0f, 5, WHITE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_TRUE(mask);
    glDisable(GL_DEPTH_TEST);
}

TEST_F(GlowGL, CompositeOfTheSpotIsTheSharpSpotInASoftHalo)
{
    TextureChain *chain = screenChain();
    const float bright[4] = {5, 5, 5, 5};  // each tap at full strength, so the halo carries far
    drawBrightSpot(chain);
    vortGlowBlur(chain, 0, 2.0f, 5, bright);
    vortSetRenderTarget(nullptr);
    vortGlowAdd(chain, 1.0f, 0.0f, 0);
    auto green = [](int x, int y) { return readPixel(x, y).g; };
    EXPECT_EQ(green(128, 128), 255);
    // Brightness falls off with distance along the row through the spot, and vanishes far away.
    // Along the row and the column through the spot: the first level's ring a few pixels out,
    // then the coarser levels' halo fading over some thirty pixels, then nothing.
    for (int axis = 0; axis < 2; axis++) {
        SCOPED_TRACE(axis ? "column" : "row");
        auto at = [&](int d) { return axis ? green(128, 128 - d) : green(128 - d, 128); };
        int ring = 0;
        for (int d = 2; d <= 5; d++)
            ring = std::max(ring, at(d));
        EXPECT_GT(ring, 60);
        EXPECT_GT(at(10), 5);
        EXPECT_GT(at(20), 0);
        EXPECT_LT(at(20), at(10));
        EXPECT_EQ(at(40), 0);
    }
    EXPECT_EQ(green(10, 10), 0);
    EXPECT_EQ(green(250, 240), 0);
    // From the coarsest level only, the sharp spot is gone: a faint wide blob is all that is left.
    vortGlowAdd(chain, 1.0f, 1.0f, 0);
    EXPECT_LT(green(128, 128), 64);
}

// A hand-made chain of nine 4 x 4 levels, all black but one, which holds grey 100.
static TextureChain *nineLevels(int litLevel)
{
    static TextureChain chain{9, new Texture[9]};
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 9; i++) {
            chain.levels[i] = Texture{0, 1.0f, 1.0f, 1.0f, 4, 4, VORT_NOMIPMAP};
            glGenTextures(1, &chain.levels[i].name);
        }
        made = true;
    }
    for (int i = 0; i < 9; i++) {
        unsigned char value = i == litLevel ? 100 : 0;
        std::vector<unsigned char> pixels(4 * 4 * 4, value);
        glBindTexture(GL_TEXTURE_2D, chain.levels[i].name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    return &chain;
}

TEST_F(GlowGL, CompositeAddsTheLevelsFromItsPositionOn)
{
    const struct {
        float level, alpha;
        float weights[9];
    } cases[] = {
        {0.0f, 1.0f, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {1.0f, 1.0f, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {0.5f, 1.0f, {0, 0, 0, 0, 1, 1, 1, 1, 1}},
        {0.55f, 1.0f, {0, 0, 0, 0, 0.6f, 1, 1, 1, 1}},
        {0.55f, 0.5f, {0, 0, 0, 0, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f}},
        // Below the chain the first level is asked for at 1 - (-0.8) = 1.8, which the vertex
        // colour holds at full brightness.
        {-0.1f, 1.0f, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {-0.1f, 0.5f, {0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        // Past the end only the last level is left, faded by the fraction 0.4 beyond it.
        {1.05f, 1.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0.6f}},
    };
    for (const auto &c : cases)
        for (int lit = 0; lit < 9; lit++) {
            SCOPED_TRACE(testing::Message() << "level " << c.level << " alpha " << c.alpha << " lit " << lit);
            TextureChain *chain = nineLevels(lit);
            vortGlowAdd(chain, c.alpha, c.level, 0);
            int want = (int)(100 * c.weights[lit] + 0.5f);
            EXPECT_NEAR(readPixel(SIDE / 2, SIDE / 2).r, want, 2);
        }
}

TEST_F(GlowGL, CompositeReplacesThePictureUnlessToldToAdd)
{
    TextureChain *chain = nineLevels(8);
    for (unsigned flags : {0u, (unsigned)VORT_ADD}) {
        SCOPED_TRACE(flags);
        glViewport(0, 0, SIDE, SIDE);
        glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        vortGlowAdd(chain, 1.0f, 1.0f, flags);
        Pixel p = readPixel(100, 100);  // away from the clamped edge of the 4 x 4 level
        EXPECT_NEAR(p.r, 100, 2);
        EXPECT_NEAR(p.b, flags ? 228 : 100, 2);
    }
}

// ---- the fast path's blur drawn straight into the levels against the copying passes ----

// Every texel of a level's used area.
static std::vector<unsigned char> usedArea(const Texture &level)
{
    std::vector<unsigned char> pixels((size_t)level.width * level.height * 4);
    glBindTexture(GL_TEXTURE_2D, level.name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int w = (int)(level.width * level.sScale), h = (int)(level.height * level.tScale);
    std::vector<unsigned char> used;
    for (int y = 0; y < h; y++)
        used.insert(used.end(), pixels.begin() + (size_t)y * level.width * 4,
                    pixels.begin() + ((size_t)y * level.width + w) * 4);
    return used;
}

static int largestDifference(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        largest = std::max(largest, abs(a[i] - b[i]));
    return a.size() == b.size() ? largest : 256;
}

// A picture with every value in every channel: noise over smooth ramps, drawn as a slide over the
// current target.
static void drawNoisePicture()
{
    static Texture noise{0, 1.0f, 1.0f, 1.0f, SIDE, SIDE, VORT_NOMIPMAP};
    if (!noise.name) {
        std::vector<unsigned char> pixels;
        srand(7);
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++)
                for (int c = 0; c < 4; c++)
                    pixels.push_back((unsigned char)((c == 0 ? x : c == 1 ? y : (x + y) / 2) ^ (rand() & 31)));
        glGenTextures(1, &noise.name);
        glBindTexture(GL_TEXTURE_2D, noise.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIDE, SIDE, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    vortDrawSlide(&noise, 1.0f, 0);
}

class DirectGlowGL : public GlowGL {
protected:
    void SetUp() override
    {
        GlowGL::SetUp();
        ASSERT_TRUE(vortFetchFramebufferEntryPoints());
        chain = screenChain();
        static bool made = false;
        for (int i = 0; !made && i < chain->count; i++)
            ASSERT_TRUE(vortMakeRenderTarget(&chain->levels[i], 0, 0));
        made = true;
    }
    void TearDown() override
    {
        vortSetDrawingPath(0);
        vortSetRenderTarget(nullptr);
        GlowGL::TearDown();
    }

    // Every level's used area after a blur of the noise picture on the chosen path.
    std::vector<std::vector<unsigned char>> blurred(int fast, int taps, const float *tint)
    {
        vortSetDrawingPath(fast);
        vortSetRenderTarget(&chain->levels[0]);
        drawNoisePicture();
        vortGlowBlur(chain, 0, 2.0f, taps, tint);
        std::vector<std::vector<unsigned char>> levels;
        for (int i = 0; i < chain->count; i++)
            levels.push_back(usedArea(chain->levels[i]));
        return levels;
    }

    TextureChain *chain = nullptr;
};

TEST_F(DirectGlowGL, BlurDrawnIntoTheLevelsGivesTheLevelsCopiedFromTheBackBuffer)
{
    const struct {
        int taps;
        float tint[4];
    } cases[] = {
        {5, {1.0f, 1.0f, 1.0f, 1.0f}},
        {5, {0.37f, 0.81f, 0.13f, 1.0f}},  // tints short of full strength round at every tap
        {5, {7.0f, 0.6f, 2.5f, 1.0f}},     // tints above 1 saturate as a vertex colour does
        {3, {0.5f, 0.5f, 0.5f, 0.5f}},
        {1, {1.0f, 0.5f, 0.25f, 1.0f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.taps << " taps, tint " << c.tint[0] << " " << c.tint[1] << " "
                                        << c.tint[2]);
        auto passes = blurred(0, c.taps, c.tint);
        auto direct = blurred(1, c.taps, c.tint);
        for (int i = 0; i < chain->count; i++)
            EXPECT_LE(largestDifference(passes[i], direct[i]), 1) << "level " << i;
    }
}

// One call draws a look: the same picture as its blur and composite called in turn, the target
// back on the window picture.
TEST_F(GlowGL, DrawGlowIsTheBlurThenTheCompositeOfItsLook)
{
    TextureChain *chain = screenChain();
    const GlowLook look{2.0f, 5, 1, {3, 2, 1, 1}, 0.25f, 0.75f};
    auto row = [] {
        std::vector<Pixel> pixels;
        for (int x = 96; x < 160; x += 2)
            pixels.push_back(readPixel(x, 128));
        return pixels;
    };
    drawBrightSpot(chain);
    vortGlowBlur(chain, look.squarePasses, look.radius, look.taps, look.tint);
    vortSetRenderTarget(nullptr);
    vortGlowAdd(chain, look.alpha, look.level, 0);
    std::vector<Pixel> expected = row();

    drawBrightSpot(chain);
    vortDrawGlow(chain, look, nullptr, nullptr);
    EXPECT_EQ(vortRenderTarget, nullptr);
    std::vector<Pixel> drawn = row();
    int lit = 0;
    for (size_t i = 0; i < drawn.size(); i++) {
        EXPECT_EQ(drawn[i].r, expected[i].r) << i;
        EXPECT_EQ(drawn[i].b, expected[i].b) << i;
        lit += drawn[i].r > 0;
    }
    EXPECT_GT(lit, 3);  // the halo is there to compare
}
