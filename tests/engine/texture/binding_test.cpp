// Binding: parameters and coordinate generation read back from GL for flag words, the texture
// matrix, the combiner modes and render-to-texture, checked on drawn pixels.
#include "host/startup.h"
#include "render/caps.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "render/texture.h"
#include "render/view.h"
#include "tests/support/gl_context.h"
#include "tests/support/message_catcher.h"
#include "tests/engine/texture/texture_support.h"
#include "texture/image_loading.h"
#include "texture/render_to_texture.h"

#include <GL/gl.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Reads the texture bound to GL_TEXTURE_2D on the active unit, so the texture under test must be
// bound first.
GLint texParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// Generation modes belong to the active texture unit and keep their value while generation is
// switched off, so the tests check glIsEnabled before they trust a mode.
GLint genMode(GLenum coordinate)
{
    GLint value = 0;
    glGetTexGeniv(coordinate, GL_TEXTURE_GEN_MODE, &value);
    return value;
}

// Fit only for state that is a single value: glGetIntegerv writes as many values as the name has,
// and there is room for one.
GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// A texture without mipmaps holding exactly the given RGBA texels.
Texture *pixelTexture(int width, int height, std::vector<unsigned char> pixels, float sScale)
{
    // The caller's vector must hold width x height x 4 bytes, because the upload gets a bare
    // pointer without a length. The s scale is the one scale the tests vary; t and r stay at 1.
    Texture *texture = vortBlankTexture(width, height, sScale, 1.0f, 1.0f, VORT_NOMIPMAP);
    vortUploadTexture(texture, pixels.data());
    return texture;
}

// The whole 256 x 256 window as the picture, nothing but texturing and the vertex colour.
void startDrawing(float r, float g, float b, float a)
{
    // Comes before the viewport and the matrices, so that the values set below are the ones in
    // force whatever choosing a target does to them.
    vortSetRenderTarget(nullptr);
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Any of these four, left on by an earlier test, could drop or mix fragments and change the
    // colours read back.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(r, g, b, a);
}

void expectPixel(int x, int y, int r, int g, int b)
{
    // The tolerance of 3 levels covers rounding in filtering and in the combiner. Alpha is not
    // compared. The message carries the position and both colours because a failure is reported at
    // this line, not at the caller's.
    Pixel p = readPixel(x, y);
    EXPECT_TRUE(near(p.r, r, 3) && near(p.g, g, 3) && near(p.b, b, 3))
        << "(" << x << "," << y << ") is " << p.r << "," << p.g << "," << p.b << " wanted " << r << "," << g << ","
        << b;
}

const std::vector<unsigned char> RED = {255, 0, 0, 255};

} // namespace

// One row of the flag table: the flags given at creation, the flags given at the bind, and the GL
// state that both together must produce. With nothing at the bind, VORT_NOMIPMAP at creation gives
// a GL_LINEAR minifying filter, and its absence gives GL_LINEAR_MIPMAP_NEAREST.
struct FlagCase {
    unsigned created, bound;
    GLint min, mag, wrap;
    GLint generation; // 0: none
    // False in all rows of the table; generation of R is tested with the cube map in the next
    // test.
    bool generateR;
};

TEST(BindTexture, FlagWordsSetFilterWrapAndGeneration)
{
    openTextureContext();
    // Rows with two competing flags fix their precedence: nearest wins over trilinear, sphere
    // mapping over object-linear, and object-linear over eye-linear.
    const FlagCase cases[] = {
        {VORT_NOMIPMAP, 0, GL_LINEAR, GL_LINEAR, GL_REPEAT, 0, false},
        {0, 0, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, 0, false},
        {0, VORT_TRILINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, 0, false},
        {0, VORT_NEAREST | VORT_TRILINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_REPEAT, 0, false},
        {VORT_NOMIPMAP, VORT_NEAREST | VORT_CLAMP, GL_NEAREST, GL_NEAREST, GL_CLAMP, 0, false},
        {0, VORT_SPHEREMAP | VORT_OBJECTLINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, GL_SPHERE_MAP, false},
        {0, VORT_OBJECTLINEAR | VORT_EYELINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, GL_OBJECT_LINEAR,
         false},
        {0, VORT_EYELINEAR | VORT_CLAMP, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP, GL_EYE_LINEAR, false},
        // Render-state and mesh bits are not the binding's.
        {0, VORT_ADD | VORT_NOCULL | VORT_FLAT | VORT_UVSEAM, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, 0, false},
    };
    for (const FlagCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.created << " " << c.bound);
        // A new texture for each row, because filter and wrap are stored in the texture object and
        // an earlier row's values would otherwise still be there.
        Texture *texture = vortColourTexture(4, 4, 1, 2, 3, 4, 1.0f, 1.0f, 1.0f, c.created);
        vortBindTexture(texture, c.bound);
        // Shows that the parameter queries below really read this row's texture.
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), (GLint)texture->name);
        EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), c.min);
        EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), c.mag);
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_S), c.wrap);
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), c.wrap);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_S), c.generation != 0);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_T), c.generation != 0);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_GEN_R), c.generateR);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_Q));
        // With generation off the mode is whatever was set last, so it is not compared.
        if (c.generation) {
            EXPECT_EQ(genMode(GL_S), c.generation);
            EXPECT_EQ(genMode(GL_T), c.generation);
        }
    }
}

TEST(BindTexture, ObjectLinearPlanesAndCubeMapReflection)
{
    openTextureContext();
    Texture *texture = vortColourTexture(2, 2, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 0);
    vortBindTexture(texture, VORT_OBJECTLINEAR);
    GLfloat s[4], t[4];
    glGetTexGenfv(GL_S, GL_OBJECT_PLANE, s);
    glGetTexGenfv(GL_T, GL_OBJECT_PLANE, t);
    // The planes take s from object x and t from object z: a vertex at (3, 5, 7) gets s = 3 and t
    // = 7 before the texture matrix, and its height plays no part.
    EXPECT_EQ(std::vector<float>(s, s + 4), std::vector<float>({1, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>(t, t + 4), std::vector<float>({0, 0, 1, 0}));

    ASSERT_TRUE(vortHasCubeMap);
    // Creation uploads only 2D images, so the cube map is a bare GL name here.
    Texture *cube = new Texture{0, 1.0f, 1.0f, 1.0f, 1, 1, VORT_CUBEMAP};
    // This only reserves a name. GL gives the object its cube map type at the first bind, which
    // happens inside vortBindTexture.
    glGenTextures(1, &cube->name);
    // The bind flags are 0, so the cube map treatment has to come from the flags stored in the
    // texture.
    vortBindTexture(cube, 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_CUBE_MAP), (GLint)cube->name);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_R));
    EXPECT_EQ(genMode(GL_R), GL_REFLECTION_MAP);
    GLint min = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &min);
    // A 2D texture created without VORT_NOMIPMAP gets a mipmap filter, but the cube map must get
    // plain GL_LINEAR. With a mipmap filter and no mipmaps the texture would be incomplete and GL
    // would not sample it.
    EXPECT_EQ(min, GL_LINEAR);
    // In fixed-function GL an enabled cube map takes precedence over the 2D texture of the same
    // unit, so binding a 2D texture has to switch the cube map off again.
    vortBindTexture(texture, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST(BindTexture, LeavesUnitZeroWithTheScaleMatrixAndOtherUnitsOff)
{
    openTextureContext();
    Texture *texture = vortColourTexture(2, 2, 0, 0, 0, 0, 0.5f, 0.25f, 2.0f, 0);
    // Switches on units 1 to 3 beforehand, so that finding them off later is the work of the bind.
    for (int unit = 1; unit < 4; unit++) {
        vortgl::glActiveTextureARB(GL_TEXTURE0 + unit);
        glEnable(GL_TEXTURE_2D);
    }
    // Set to something other than GL_MODELVIEW, so that the mode read back below shows a change
    // made by the bind.
    glMatrixMode(GL_PROJECTION);
    vortBindTexture(texture, 0);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    GLfloat m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    // GL matrices are stored by column, so elements 0, 5, 10 and 15 are the diagonal: the s, t and
    // r scales and then 1.
    EXPECT_FLOAT_EQ(m[0], 0.5f);
    EXPECT_FLOAT_EQ(m[5], 0.25f);
    EXPECT_FLOAT_EQ(m[10], 2.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    for (int unit = 1; unit < 4; unit++) {
        vortgl::glActiveTextureARB(GL_TEXTURE0 + unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << unit;
    }
    vortgl::glActiveTextureARB(GL_TEXTURE0);
}

TEST(BindTexture, NullTextureIsReportedAndGLLeftAlone)
{
    openTextureContext();
    Texture *texture = vortColourTexture(2, 2, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 0);
    // Puts a known texture in place, so that the last check can tell whether the null calls
    // changed the binding.
    vortBindTexture(texture, 0);
    // Without the override the first null texture would end the test program instead of returning
    // here.
    setenv("FUCK_VORT", "1", 1);
    MessageCatcher catcher;
    vortBindTexture(nullptr, 0);
    // Here only the second texture is null. The call still has to give exactly one message, which
    // makes three for the three calls.
    vortBindTexturePair(texture, 0, nullptr, 0, VORT_ADD);
    vortBindFrameBlend(nullptr, 0);
    unsetenv("FUCK_VORT");
    EXPECT_EQ(catcher.texts(), std::vector<std::string>(3, "error: NULL texture"));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), (GLint)texture->name);
}

TEST(BindUnit, UnitsOutsideOneToSevenMeanUnitZero)
{
    openTextureContext();
    Texture *texture = vortColourTexture(2, 2, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 0);
    struct {
        int unit;
        GLenum selected;
    } rows[] = {{9, GL_TEXTURE0}, {-1, GL_TEXTURE0}, {0, GL_TEXTURE0}, {3, GL_TEXTURE3}, {7, GL_TEXTURE7}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.unit);
        // Starts from unit 1, which no row expects, so a call that selected nothing would be
        // noticed.
        vortgl::glActiveTextureARB(GL_TEXTURE1);
        vortBindUnit(texture->name, r.unit, GL_TEXTURE_2D);
        EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), (GLint)r.selected);
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), (GLint)texture->name);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        // Switches off the unit this row selected. Three rows end on unit 0, and each must find
        // texturing enabled by its own call.
        glDisable(GL_TEXTURE_2D);
    }
    vortgl::glActiveTextureARB(GL_TEXTURE0);
}

// A padded image's pixels sit in the left part: s scale 0.5 over coordinates 0..1 shows exactly
// the left half of the GL image.
TEST(BindTexture, ScaleShowsOnlyTheUsedPart)
{
    openTextureContext();
    Texture *texture = pixelTexture(4, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, 0.5f);
    startDrawing(1, 1, 1, 1);
    // Nearest filtering keeps the border between the texels sharp. The window shows s from 0 to
    // 0.5, which is two of the four texels at 128 pixels each, so x = 120 is still red and x = 136
    // already green.
    vortBindTexture(texture, VORT_NEAREST);
    vortScreenQuad();
    expectPixel(20, 128, 255, 0, 0);
    expectPixel(120, 128, 255, 0, 0);
    expectPixel(136, 128, 0, 255, 0);
    expectPixel(250, 128, 0, 255, 0);
}

// The combiner mode, the vertex alpha, and the colour expected on screen.
struct PairCase {
    unsigned mode;
    float alpha;
    int r, g, b;
};

// A = (200, 100, 40), B = (40, 60, 200); vertex colour (0.5, 1, 1, alpha).
TEST(BindTexturePair, ModesCombineTheTwoUnits)
{
    openTextureContext();
    Texture *a = pixelTexture(1, 1, {200, 100, 40, 255}, 1.0f);
    Texture *b = pixelTexture(1, 1, {40, 60, 200, 255}, 1.0f);
    // A is first multiplied by the vertex colour, giving (100, 100, 40). Mode 0 shows that alone,
    // and VORT_ADD adds B. VORT_MUL gives 100 x 40 / 255 = 16 in red, and VORT_ADDSIGNED gives 100
    // + 40 - 127.5 = 12.
    const PairCase cases[] = {
        {0, 1.0f, 100, 100, 40},
        {VORT_ADD, 1.0f, 140, 160, 240},
        {VORT_MUL, 1.0f, 16, 24, 31},
        {VORT_ADDSIGNED, 1.0f, 12, 32, 112},
        // The vertex RGB does not reach the result: a x 0.25 + b x 0.75.
        {VORT_ALPHA, 0.25f, 80, 70, 160},
    };
    for (const PairCase &c : cases) {
        SCOPED_TRACE(c.mode);
        startDrawing(0.5f, 1, 1, c.alpha);
        // Both textures are one texel of flat colour, so neither the filter nor the coordinates
        // affect the result.
        vortBindTexturePair(a, 0, b, 0, c.mode);
        EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
        vortScreenQuad();
        expectPixel(128, 128, c.r, c.g, c.b);
    }
}

// Two cells of one texture mixed by the vertex alpha and tinted by the vertex colour.
TEST(BindFrameBlend, MixesTwoCoordinateSetsByVertexAlpha)
{
    openTextureContext();
    Texture *sheet = pixelTexture(2, 1, {240, 0, 0, 255, 0, 0, 240, 255}, 1.0f);
    // The alpha weights the two cells: red gives 240 x 0.25 = 60, which the vertex red of 0.5
    // halves to 30, and blue gives 240 x 0.75 = 180, which is kept.
    startDrawing(0.5f, 1.0f, 1.0f, 0.25f);
    vortBindFrameBlend(sheet, VORT_NEAREST);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    glBegin(GL_QUADS);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto &corner : corners) {
        // 0.25 and 0.75 are the centres of the two texels. All four corners use the same pair, so
        // the quad has one flat colour. Both coordinates must be set before glVertex2f, which
        // takes over the current values.
        vortgl::glMultiTexCoord2fARB(GL_TEXTURE0, 0.25f, 0.5f);
        vortgl::glMultiTexCoord2fARB(GL_TEXTURE1, 0.75f, 0.5f);
        glVertex2f(corner[0], corner[1]);
    }
    glEnd();
    // Red x 0.25 + blue x 0.75, then red halved by the vertex colour.
    expectPixel(128, 128, 30, 0, 180);
}

// Draw into the render target's used area, grab it, then draw the texture back over the same
// area: the pixels come back; texels outside the used area stay as created.
TEST(RenderToTexture, GrabbedPictureDrawsBackUnchanged)
{
    openTextureContext();
    Texture *target = vortScreenTexture();
    // The pixel positions and row numbers below are worked out for a 256 x 256 texture of which
    // the lower 192 rows are used.
    ASSERT_EQ(target->width, 256);
    ASSERT_EQ(target->height, 256);
    startDrawing(1, 1, 1, 1);
    vortSetRenderTarget(target);
    vortOrtho(0);
    vortDisableTextures();
    // Each row is x0, y0, x1, y1 and a colour. Red fills the left half and blue the right. Green
    // then covers the top quarter, rows 144 to 191, so the three points read below fall on three
    // different colours.
    const float quads[3][7] = {{-1, -1, 0, 1, 1, 0, 0}, {0, -1, 1, 1, 0, 0, 1}, {-1, 0.5f, 1, 1, 0, 1, 0}};
    for (const auto &q : quads) {
        glColor3f(q[4], q[5], q[6]);
        glRectf(q[0], q[1], q[2], q[3]);
    }
    Pixel before[3] = {readPixel(10, 10), readPixel(200, 60), readPixel(100, 180)};
    EXPECT_EQ(before[0].r, 255);
    EXPECT_EQ(before[1].b, 255);
    EXPECT_EQ(before[2].g, 255);
    vortGrabScreen(target);

    // Wipes the picture, so that the colours found afterwards can only have come back through the
    // texture.
    glClear(GL_COLOR_BUFFER_BIT);
    vortOrtho(0);
    glColor4f(1, 1, 1, 1);
    vortBindTexture(target, 0);
    vortScreenQuad();
    const int where[3][2] = {{10, 10}, {200, 60}, {100, 180}};
    for (int i = 0; i < 3; i++)
        expectPixel(where[i][0], where[i][1], before[i].r, before[i].g, before[i].b);
    vortSetRenderTarget(nullptr);

    int w = 0;
    std::vector<unsigned char> image = readLevel(target->name, 0, &w);
    // The + 1 picks the green byte. Row 191 lies in the green strip, and row 192 was never copied
    // into, so it keeps the 0 it was created with.
    EXPECT_EQ(image[(191 * w + 10) * 4 + 1], 255) << "last grabbed row";
    EXPECT_EQ(image[(192 * w + 10) * 4 + 1], 0) << "first row above the used area";
}

// The drawing path switched under a target with a framebuffer binds what that target draws into on
// the new path: its framebuffer on the fast one, the back buffer on the reference one.
TEST(RenderToTexture, SwitchingThePathRebindsTheCurrentTarget)
{
    openTextureContext();
    int path = vortFastDrawing;
    Texture *target = vortBlankTexture(64, 64, 1.0f, 1.0f, 1.0f, 0);
    ASSERT_TRUE(vortMakeRenderTarget(target, 0, 0));
    vortSetDrawingPath(1);
    vortSetRenderTarget(target);
    GLint drawn = 0, window = 0, again = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    // vortSetRenderTarget is not called again after this switch or the next one, so the bindings
    // read back are the work of vortSetDrawingPath alone. Framebuffer 0 is the window.
    vortSetDrawingPath(0);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
    vortSetDrawingPath(1);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &again);
    // The target is released and the caller's path put back before the results are compared.
    vortSetRenderTarget(nullptr);
    vortSetDrawingPath(path);
    EXPECT_NE(drawn, 0);
    EXPECT_EQ(window, 0);
    EXPECT_EQ(again, drawn);
}

TEST(RenderToTexture, DepthTextureIsANearestClampedDepthImage)
{
    openTextureContext();
    DepthTexture *depth = vortDepthTexture(64, 32);
    EXPECT_EQ(depth->width, 64);
    EXPECT_EQ(depth->height, 32);
    // Bound directly, because vortBindTexture sets filter and wrap itself and would overwrite the
    // parameters being tested.
    glBindTexture(GL_TEXTURE_2D, depth->name);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &format);
    // A colour texture reports 0 depth bits, so this proves the format without fixing its
    // precision.
    EXPECT_GT(format, 0);
    EXPECT_EQ(levelWidth(0), 64);
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), GL_CLAMP);
}

// In a process of its own with a multisampled window, which GL does not copy from: the grab
// resolves the samples into the texture, without a GL error, for both drawing paths' copies.
static void grabFromMultisampledWindow()
{
    openTestContext(256, 256, 1);
    vortShowStarted = 1;
    Texture *target = vortScreenTexture();
    vortSetDrawingPath(0);
    vortSetRenderTarget(target);
    vortOrtho(0);
    vortDisableTextures();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.0f, 1.0f, 0.0f);
    glRectf(-1, -1, 0, 1);
    // glGetError hands out one recorded error per call. Emptying it first means that the error
    // read after the grab belongs to the grab.
    while (glGetError() != GL_NO_ERROR) {
    }
    vortGrabScreen(target);
    GLenum error = glGetError();
    int w = 0;
    std::vector<unsigned char> image = readLevel(target->name, 0, &w);
    // The result travels as text, since the parent process sees just the exit status and stderr of
    // this one. The green half ends at x = 128, so column 20 must hold 0 red and 255 green, and
    // column 200 no green.
    fprintf(stderr, "samples %d, error %x, left %d %d, right %d\n", vortWindowSamples() > 1, error,
            image[(100 * w + 20) * 4], image[(100 * w + 20) * 4 + 1], image[(100 * w + 200) * 4 + 1]);
    exit(0);
}

TEST(RenderToTextureDeathTest, GrabResolvesAMultisampledWindow)
{
    // In this style the child starts the test program afresh instead of continuing a fork, so it
    // does not inherit a GL context and can open its own window.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(grabFromMultisampledWindow(), testing::ExitedWithCode(0),
                "^samples 1, error 0, left 0 255, right 0\n$");
}
