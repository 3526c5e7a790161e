// Flag words against the GL state they leave, the two resets, and the clear with its wash.
#include "render/render_state.h"

#include "host/startup.h"
#include "render/caps.h"
#include "render/texture.h"
#include "tests/engine/render/render_fixture.h"

#include <GL/gl.h>

// Serves both for the state read back from GL and for the expected rows of the flag table. Both
// are filled by position, so a field moved here has to move in snapshot() and in each row as well.
struct StateSnapshot {
    bool cull;
    GLint cullFace;
    bool depthTest;
    GLint depthFunc;
    bool depthMask;
    bool blend;
    GLint source;
    GLint destination;
    bool alphaTest;
    GLint alphaFunc;
    GLint shade;
};

static bool enabled(GLenum capability)
{
    return glIsEnabled(capability) == GL_TRUE;
}

// For names that yield a single number. GL writes as many values as the name has, so one with
// several, such as GL_VIEWPORT, would overrun the variable.
static GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

static StateSnapshot snapshot()
{
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    return StateSnapshot{enabled(GL_CULL_FACE),        integer(GL_CULL_FACE_MODE),  enabled(GL_DEPTH_TEST),
                         integer(GL_DEPTH_FUNC),       mask == GL_TRUE,             enabled(GL_BLEND),
                         integer(GL_BLEND_SRC),        integer(GL_BLEND_DST),       enabled(GL_ALPHA_TEST),
                         integer(GL_ALPHA_TEST_FUNC),  integer(GL_SHADE_MODEL)};
}

// Every piece of state vortSetRenderState owns, set to something no flag word asks for.
static void scramble()
{
    // These values are chosen so that a setting which was not touched can be told from one that
    // was set. The KEPT comparisons repeat the cull face, blend factors and alpha function from
    // here, so a change to those must be made in both places.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_CONSTANT_COLOR);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NEVER, 0.5f);
    glShadeModel(GL_FLAT);
}

// Blending off leaves the blend factors as they were; the expectations say so.
constexpr GLint KEPT = -1;

TEST_F(RenderGL, FlagWordsSetTheirState)
{
    // Some rules run through the rows. The depth function is GL_LESS without blending and
    // GL_LEQUAL with it. Blending alone does not stop depth writes, but VORT_NODEPTH ends both the
    // test and the writes. The alpha test comes on just where the VORT_ALPHA blend is chosen:
    // VORT_ADD | VORT_ALPHA blends one to one and leaves it off.
    const struct {
        unsigned flags;
        StateSnapshot expected;
    } cases[] = {
        {0, {true, GL_BACK, true, GL_LESS, true, false, KEPT, KEPT, false, KEPT, GL_SMOOTH}},
        {VORT_NOCULL, {false, KEPT, true, GL_LESS, true, false, KEPT, KEPT, false, KEPT, GL_SMOOTH}},
        {VORT_CULLFRONT, {true, GL_FRONT, true, GL_LESS, true, false, KEPT, KEPT, false, KEPT, GL_SMOOTH}},
        {VORT_NODEPTH, {true, GL_BACK, false, GL_LESS, false, false, KEPT, KEPT, false, KEPT, GL_SMOOTH}},
        {VORT_NODEPTH | VORT_NOZWRITE, {true, GL_BACK, false, GL_LESS, false, false, KEPT, KEPT, false, KEPT, GL_SMOOTH}},
        {VORT_NOZWRITE, {true, GL_BACK, true, GL_LESS, false, false, KEPT, KEPT, false, KEPT, GL_SMOOTH}},
        {VORT_ADD, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ONE, GL_ONE, false, KEPT, GL_SMOOTH}},
        {VORT_MULINV, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ZERO, GL_ONE_MINUS_SRC_COLOR, false, KEPT, GL_SMOOTH}},
        {VORT_INVERT, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ONE_MINUS_DST_COLOR, GL_ZERO, false, KEPT, GL_SMOOTH}},
        {VORT_MUL, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ZERO, GL_SRC_COLOR, false, KEPT, GL_SMOOTH}},
        {VORT_ALPHA, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, GL_GREATER, GL_SMOOTH}},
        {VORT_INVDSTALPHA, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, false, KEPT, GL_SMOOTH}},
        {VORT_DSTALPHA, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, false, KEPT, GL_SMOOTH}},
        {VORT_SCREEN, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ONE, GL_ONE_MINUS_SRC_COLOR, false, KEPT, GL_SMOOTH}},
        {VORT_EXCLUSION, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR, false, KEPT, GL_SMOOTH}},
        // The earlier row of the blend table wins.
        {VORT_ADD | VORT_ALPHA, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ONE, GL_ONE, false, KEPT, GL_SMOOTH}},
        {VORT_MUL | VORT_MULINV, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ZERO, GL_ONE_MINUS_SRC_COLOR, false, KEPT, GL_SMOOTH}},
        {VORT_ALPHA | VORT_INVERT, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ONE_MINUS_DST_COLOR, GL_ZERO, false, KEPT, GL_SMOOTH}},
        {VORT_DSTALPHA | VORT_INVDSTALPHA | VORT_SCREEN, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, false, KEPT, GL_SMOOTH}},
        {VORT_SCREEN | VORT_EXCLUSION, {true, GL_BACK, true, GL_LEQUAL, true, true, GL_ONE, GL_ONE_MINUS_SRC_COLOR, false, KEPT, GL_SMOOTH}},
        {VORT_FLAT | VORT_NOCULL | VORT_NODEPTH | VORT_ALPHA, {false, KEPT, false, GL_LEQUAL, false, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, GL_GREATER, GL_FLAT}},
        // Texture and mesh bits are not render state.
        {VORT_NEAREST | VORT_CLAMP | VORT_NOMIPMAP | VORT_ADDSIGNED | VORT_UVSEAM | VORT_NORMALCOLOUR | VORT_SPHEREUV | VORT_TRILINEAR | VORT_CUBEMAP | 0x10000 | 0x20000 | 0x100000 | 0x80000000,
         {true, GL_BACK, true, GL_LESS, true, false, KEPT, KEPT, false, KEPT, GL_SMOOTH}},
    };
    for (const auto &c : cases) {
        // Done again for each row, so no row can pass on state left by the one before.
        scramble();
        EXPECT_EQ(vortSetRenderState(c.flags), 0);
        StateSnapshot s = snapshot();
        const StateSnapshot &e = c.expected;
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        EXPECT_EQ(s.cull, e.cull);
        // KEPT stands for the value scramble() left. The VORT_NOCULL row turns culling off without
        // naming a face, so GL_FRONT_AND_BACK must still be there.
        EXPECT_EQ(s.cullFace, e.cullFace == KEPT ? GL_FRONT_AND_BACK : e.cullFace);
        EXPECT_EQ(s.depthTest, e.depthTest);
        EXPECT_EQ(s.depthFunc, e.depthFunc);
        EXPECT_EQ(s.depthMask, e.depthMask);
        EXPECT_EQ(s.blend, e.blend);
        EXPECT_EQ(s.source, e.source == KEPT ? GL_SRC_ALPHA_SATURATE : e.source);
        EXPECT_EQ(s.destination, e.destination == KEPT ? GL_CONSTANT_COLOR : e.destination);
        EXPECT_EQ(s.alphaTest, e.alphaTest);
        EXPECT_EQ(s.alphaFunc, e.alphaFunc == KEPT ? GL_NEVER : e.alphaFunc);
        EXPECT_EQ(s.shade, e.shade);
    }
}

TEST_F(RenderGL, StencilBitSetsADecrementPassThatLastsUntilTheFullReset)
{
    vortSetRenderState(VORT_STENCIL | VORT_ADD);
    EXPECT_TRUE(enabled(GL_STENCIL_TEST));
    EXPECT_EQ(integer(GL_STENCIL_FUNC), GL_ALWAYS);
    // The reference reads back clamped to the window's stencil bits (none); the mask saturates.
    EXPECT_EQ(integer(GL_STENCIL_VALUE_MASK) & 0xFF, 0xFF);
    EXPECT_EQ(integer(GL_STENCIL_FAIL), GL_KEEP);
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_FAIL), GL_KEEP);
    EXPECT_EQ(integer(GL_STENCIL_PASS_DEPTH_PASS), GL_DECR);
    // A flag word without the stencil bit does not switch the test off. Code that draws after a
    // stencil pass keeps decrementing until vortResetState is called, as the quick reset below
    // leaves it on too.
    vortSetRenderState(0);
    EXPECT_TRUE(enabled(GL_STENCIL_TEST));
    vortResetStateQuick(nullptr);
    EXPECT_TRUE(enabled(GL_STENCIL_TEST));
    vortResetState(nullptr);
    EXPECT_FALSE(enabled(GL_STENCIL_TEST));
}

TEST_F(RenderGL, FullResetRestoresTheFixedFunctionDefaults)
{
    Texture target{0, 1.0f, 1.0f, 1.0f, 64, 64, 0};
    vortSetRenderTarget(&target);
    scramble();
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_CLIP_PLANE3);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glFrontFace(GL_CW);
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    // Green stays writable and the other channels do not, so the reset has to restore three of the
    // four.
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_FALSE);
    const float red[4] = {1, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, red);

    vortResetState(nullptr);
    EXPECT_EQ(vortRenderTarget, nullptr);
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CCW);
    EXPECT_TRUE(enabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_TRUE(enabled(GL_DEPTH_TEST));
    // The full reset leaves GL_LEQUAL, while the quick reset and a plain flag word of 0 leave
    // GL_LESS.
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    for (GLenum off : {GL_LIGHTING, GL_BLEND, GL_FOG, GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_STENCIL_TEST,
                       GL_CLIP_PLANE3, GL_TEXTURE_CUBE_MAP})
        EXPECT_FALSE(enabled(off)) << std::hex << off;
    EXPECT_TRUE(enabled(GL_NORMALIZE));
    EXPECT_TRUE(enabled(GL_ALPHA_TEST));
    // The alpha test is on after the reset but lets each fragment through, so it has no effect
    // until a function is set.
    EXPECT_EQ(integer(GL_ALPHA_TEST_FUNC), GL_ALWAYS);
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Four channels of 1 make 4, opaque white. The colour set above adds up to 1.4.
    EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    float diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    // GL's default diffuse colour has 0.8 in green, where the red set above has 0, so this channel
    // shows whether the material was reset.
    EXPECT_FLOAT_EQ(diffuse[1], 0.8f);
}

TEST_F(RenderGL, QuickResetTurnsTexturingOffOnEveryUnit)
{
    Texture target{0, 1.0f, 1.0f, 1.0f, 64, 64, 0};
    vortSetRenderTarget(&target);
    // Texture enables belong to the active unit, so each of the four has to be selected before its
    // own switches can be set.
    for (int unit = 0; unit < 4; unit++) {
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_TEXTURE_CUBE_MAP);
    }
    glEnable(GL_LIGHTING);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    // Has to visit the units itself: the loop above left unit 3 active, and a reset of that unit
    // alone would leave texturing on in the others.
    vortResetStateQuick(nullptr);
    // Counts down, so that the loop ends with unit 0 selected for whatever runs next.
    for (int unit = 3; unit >= 0; unit--) {
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        EXPECT_FALSE(enabled(GL_TEXTURE_2D)) << unit;
        EXPECT_FALSE(enabled(GL_TEXTURE_CUBE_MAP)) << unit;
    }
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
    EXPECT_FALSE(enabled(GL_LIGHTING));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(vortRenderTarget, nullptr);
}

TEST_F(RenderGL, ClearWithBlackBlanksEverythingAndDrawsNothing)
{
    paintAll(1, 1, 1, 1);
    vortClear(vortBlack);
    // Rows 10 and 760 lie in the bars, 101 and 667 just inside the picture, and 384 in its middle.
    for (int y : {10, PICTURE_Y + 5, 384, PICTURE_Y + PICTURE_H - 5, 760}) {
        EXPECT_TRUE(pixelIs(500, y, 0, 0, 0));
        // Alpha tells a clear from a wash: the clear leaves 0, while a wash of opaque black would
        // leave 255 with the same visible colour.
        EXPECT_EQ(readPixel(500, y).a, 0) << y;
    }
    int viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // paintAll left the viewport on the whole window, so the band found here was set by vortClear.
    // It is what later drawing goes through.
    EXPECT_EQ(viewport[1], PICTURE_Y);
    EXPECT_EQ(viewport[3], PICTURE_H);
}

TEST_F(RenderGL, ClearWithAnotherColourWashesItOverThePictureOnly)
{
    // In bytes these are 63.75, 127.5 and 191.25, hence the 64, 128 and 191 below; pixelIs allows
    // for the rounding.
    const float grey[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // Another pointer to black's values still washes: the alpha it adds shows it.
    const float blackCopy[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const struct {
        const float *colour;
        int r, g, b;
    } cases[] = {{grey, 64, 128, 191}, {blackCopy, 0, 0, 0}};
    for (const auto &c : cases) {
        // White everywhere first, so the black bars found below are the work of vortClear.
        paintAll(1, 1, 1, 1);
        glEnable(GL_DEPTH_TEST);
        vortClear(c.colour);
        EXPECT_TRUE(pixelIs(500, 384, c.r, c.g, c.b));
        // This and the next line test opposite corners of the picture, (0, 96) and (1023, 671), so
        // a wash that falls one pixel short is noticed.
        EXPECT_TRUE(pixelIs(0, PICTURE_Y, c.r, c.g, c.b));
        EXPECT_TRUE(pixelIs(1023, PICTURE_Y + PICTURE_H - 1, c.r, c.g, c.b));
        EXPECT_EQ(readPixel(500, 384).a, 255);
        // Rows 95 and 672 are the first ones outside the picture. They are cleared but not washed,
        // so their alpha stays 0.
        for (int y : {PICTURE_Y - 1, PICTURE_Y + PICTURE_H}) {
            EXPECT_TRUE(pixelIs(500, y, 0, 0, 0));
            EXPECT_EQ(readPixel(500, y).a, 0);
        }
        // The wash leaves the caller's state.
        EXPECT_FALSE(enabled(GL_BLEND));
        // Switched on before the call, so a wash that turned the depth test off to draw and did
        // not restore it would fail here.
        EXPECT_TRUE(enabled(GL_DEPTH_TEST));
    }
}
