// Viewports from the render target and letterbox, the 2D projection, state save/restore, the
// camera's shift and roll, and the per-unit texture transforms.
#include "render/view.h"

#include "host/startup.h"
#include "render/caps.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "tests/engine/render/render_fixture.h"

#include <GL/gl.h>

// Checks the view set-up by reading GL back: a test puts GL into a known, usually wrong state,
// calls the function under test, then compares viewport, matrices, enables or pixels with fixed
// numbers. The small helpers above the tests turn GL queries into values that EXPECT_EQ can
// compare and print. Viewports depend on two shared settings, the letterbox and the current render
// target, and the matrix tests also depend on the selected matrix mode and texture unit. The
// camera's defaults are plain data and are checked without a context.
static VortRect currentViewport()
{
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    return VortRect{v[0], v[1], v[2], v[3]};
}

// EXPECT_EQ compares rectangles through this operator, field by field and without tolerance, so a
// viewport rounded to the wrong pixel fails.
static bool operator==(const VortRect &a, const VortRect &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Lets a failed EXPECT_EQ print the four numbers; without it googletest would fall back to a dump
// of the bytes.
static std::ostream &operator<<(std::ostream &out, const VortRect &r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

TEST_F(RenderGL, ViewportsFollowTheLetterboxAndTheRenderTarget)
{
    // The second and third values are the used fractions of the 1024 x 1024 texture: the full
    // width and 0.5625 * 1024 = 576 rows. For `padded` they give 512 * 0.75 = 384 and 256 * 0.3 =
    // 76.8, cut to 76. A target's viewport starts at 0, 0 and takes no letterbox.
    Texture tall{0, 1.0f, 0.5625f, 1.0f, 1024, 1024, 0};
    Texture padded{0, 0.75f, 0.3f, 1.0f, 512, 256, 0};
    const struct {
        float letterbox;
        Texture *target;
        // Without a target the height is 768 times the letterbox and the rest is split into two
        // bars: 0.75 gives 576 rows from (768 - 576) / 2 = 96. At 0.9 both steps round down: 691.2
        // becomes 691, and 77 / 2 becomes 38.
        VortRect expected;
    } cases[] = {
        {0.75f, nullptr, {0, 96, 1024, 576}},
        {1.0f, nullptr, {0, 0, 1024, 768}},
        {0.9f, nullptr, {0, 38, 1024, 691}},
        {0.75f, &tall, {0, 0, 1024, 576}},
        {0.75f, &padded, {0, 0, 384, 76}},
    };
    for (const auto &c : cases) {
        vortDisplay.letterbox = c.letterbox;
        vortSetRenderTarget(c.target);
        // A viewport that matches no case, set after the target is chosen, so the rectangle read
        // back can come from vortSetViewport alone.
        glViewport(1, 2, 3, 4);
        vortSetViewport();
        EXPECT_EQ(currentViewport(), c.expected) << "letterbox " << c.letterbox;
    }
}

static void expectIdentity(GLenum matrix)
{
    float m[16];
    glGetFloatv(matrix, m);
    // Elements 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, hence the test on i % 5. The
    // comparison is exact, so a matrix that was multiplied and then undone with rounding errors
    // would fail.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;
}

TEST_F(RenderGL, OrthoMapsThePictureToTheUnitSquare)
{
    // The projection starts out translated and the texture matrix mode is selected, so vortOrtho
    // has to load its matrix instead of multiplying onto the old one, and has to select the
    // modelview mode itself before it returns.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(3, 4, 5);
    glMatrixMode(GL_TEXTURE);
    vortOrtho(VORT_ADD);
    EXPECT_EQ(currentViewport(), (VortRect{0, 96, 1024, 576}));
    // near 1 and far -1 pass z through unchanged: the projection is the identity.
    expectIdentity(GL_PROJECTION_MATRIX);
    expectIdentity(GL_MODELVIEW_MATRIX);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(RenderGL, PushAndPopRestoreStateAndMatrices)
{
    // Blending, viewport, projection and modelview get known values before the push. The texture
    // matrix is not loaded here, so the check on it after the pop also requires that it was the
    // identity on entry.
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    vortSetViewport();
    vortPushState();
    glEnable(GL_BLEND);
    glViewport(0, 0, 10, 10);
    glMatrixMode(GL_PROJECTION);
    // The three matrices get different factors, so a wrong element in a failure (2, 3 or 4) tells
    // which matrix was not restored.
    glScalef(2, 2, 2);
    glMatrixMode(GL_TEXTURE);
    glScalef(3, 3, 3);
    glMatrixMode(GL_MODELVIEW);
    glScalef(4, 4, 4);
    vortPopState();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(currentViewport(), (VortRect{0, 96, 1024, 576}));
    expectIdentity(GL_PROJECTION_MATRIX);
    expectIdentity(GL_TEXTURE_MATRIX);
    expectIdentity(GL_MODELVIEW_MATRIX);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(RenderGL, Begin2DForcesFlatDrawingState)
{
    // Lighting, fog, texture generation and cube mapping are switched on first, so finding them
    // off afterwards shows that vortBegin2D did it.
    glEnable(GL_LIGHTING);
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_CUBE_MAP);
    vortBegin2D(VORT_FLAT | VORT_ALPHA);
    for (GLenum off : {GL_CULL_FACE, GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_TEXTURE_GEN_T, GL_TEXTURE_CUBE_MAP})
        EXPECT_FALSE(glIsEnabled(off)) << std::hex << off;
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // VORT_FLAT does not select GL_FLAT: colours are still interpolated between vertices.
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_SMOOTH);
    expectIdentity(GL_PROJECTION_MATRIX);
}

TEST_F(RenderGL, ScreenQuadCarriesCoordinatesOnUnitsZeroAndOne)
{
    // The same picture must appear whichever unit holds the texture. If the quad sent no
    // coordinates to unit 1, the whole quad would sample a single texel and the four colour checks
    // could not all hold.
    for (int unit : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "unit " << unit);
        paintAll(0, 0, 0, 0);
        vortPushState();
        vortOrtho(0);
        vortSetRenderState(VORT_NOCULL | VORT_NODEPTH);
        vortDisableTextures();
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, quadrantTexture()->name);
        // GL_REPLACE makes the result the texel alone, so the current colour cannot tint the
        // pixels compared below.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        vortScreenQuad();
        // glDisable(GL_TEXTURE_2D) acts on the active unit, so it has to run before unit 0 is
        // selected again; the other order would leave unit 1 texturing.
        glDisable(GL_TEXTURE_2D);
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB);
        vortPopState();
        // The whole 4 x 4 image, first row at the bottom: red, green, then the magenta padding.
        EXPECT_TRUE(pixelIs(pictureX(-0.9f), pictureY(-0.9f), 255, 0, 0));
        // Position -0.4 is texture coordinate (1 - 0.4) / 2 = 0.3, which is 1.2 texels into the
        // four and so the second one. In the same way -0.9 falls in the first texel and 0.9 in the
        // last.
        EXPECT_TRUE(pixelIs(pictureX(-0.4f), pictureY(-0.9f), 0, 255, 0));
        EXPECT_TRUE(pixelIs(pictureX(-0.9f), pictureY(-0.4f), 0, 0, 255));
        EXPECT_TRUE(pixelIs(pictureX(0.9f), pictureY(0.9f), 255, 0, 255));
    }
}

TEST(Camera, MadeLookingDownTheZAxis)
{
    Camera c = vortMakeCamera(2.5f);
    // The distance lands negated in the third float, the eye's z.
    const float expected[16] = {0, 0, -2.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.1f, 1000.0f, 90.0f, 0};
    // The loop below walks the struct as a float array from `eye` onwards. A field added to Camera
    // stops the build here until the table is extended.
    static_assert(sizeof(Camera) == 16 * sizeof(float), "sixteen floats");
    const float *fields = &c.eye[0];
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(fields[i], expected[i]) << "field " << i;
}

// Where a world point lands in normalised device coordinates under the current matrices.
static void project(const float point[3], float *x, float *y)
{
    float p[16], m[16], eye[4], clip[4];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // GL returns matrices by columns, so row r of column k is element 4 * k + r. The point's w is
    // 1, which is why the last column is added unscaled.
    for (int r = 0; r < 4; r++)
        eye[r] = m[r] * point[0] + m[4 + r] * point[1] + m[8 + r] * point[2] + m[12 + r];
    for (int r = 0; r < 4; r++)
        clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    *x = clip[0] / clip[3];
    *y = clip[1] / clip[3];
}

TEST_F(RenderGL, CameraShiftsAndRollsTheProjection)
{
    const float centre[3] = {0, 0, 0};
    const float above[3] = {0, 0.5f, 0};
    // Distance 1 and a 90 degree field: y 0.5 at the target is half way up the picture.
    const struct {
        float shiftX, shiftY, roll;
        const float *point;
        float x, y;
    } cases[] = {
        {0, 0, 0, centre, 0, 0},
        {0.5f, -0.25f, 0, centre, 0.5f, -0.25f},
        {0, 0, 0, above, 0, 0.5f},
        // The roll turns the view before the perspective: up becomes left, narrowed by 16:9.
        {0, 0, 90, above, -0.5f * 9.0f / 16.0f, 0},
    };
    for (const auto &c : cases) {
        // A new camera for each row, so the shift and roll of one case do not carry into the next.
        Camera camera = vortMakeCamera(1.0f);
        camera.shift[0] = c.shiftX;
        camera.shift[1] = c.shiftY;
        camera.roll = c.roll;
        vortSetCamera(&camera);
        float x, y;
        project(c.point, &x, &y);
        // The tolerance is for rounding: the sine and cosine of 90 degrees are not exact in
        // floats. The rolled case expects x = -0.28125.
        EXPECT_NEAR(x, c.x, 1e-5) << "roll " << c.roll;
        EXPECT_NEAR(y, c.y, 1e-5) << "roll " << c.roll;
    }
    EXPECT_EQ(currentViewport(), (VortRect{0, 96, 1024, 576}));
    // The aspect is always the 16:9 picture's, so the horizontal field is wider.
    float p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    // In a perspective matrix element 0 is element 5 divided by the aspect, so the ratio gives the
    // aspect whatever the field of view is.
    EXPECT_NEAR(p[5] / p[0], 16.0f / 9.0f, 1e-4);
}

// GL_TEXTURE_MATRIX reads the active unit's matrix. Unit 0 is selected again before returning,
// because the tests expect it to be the active one.
static float textureMatrixElement(int unit, int element)
{
    vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    float m[16];
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    vortgl::glActiveTextureARB(GL_TEXTURE0_ARB);
    return m[element];
}

// Counts down so that unit 0 is the active one at the end. The matrix mode stays at GL_TEXTURE, so
// callers have to select their own mode afterwards.
static void resetTextureMatrices()
{
    glMatrixMode(GL_TEXTURE);
    for (int unit = 3; unit >= 0; unit--) {
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glLoadIdentity();
    }
}

TEST_F(RenderGL, TextureTransformsActOnTheirUnitOnly)
{
    const struct {
        // Units 5 and -1 lie outside 0..3 and must change nothing: the four scales stay 1 and the
        // four translations stay 0.
        int unit;
        bool scale;
        float expected[4]; // element 0 (x scale) and 12 (x translation) of units 0..3, as pairs
    } cases[] = {
        {2, true, {1, 1, 3, 1}},
        {0, true, {3, 1, 1, 1}},
        {3, false, {0, 0, 0, 3}},
        {5, true, {1, 1, 1, 1}},
        {-1, false, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        resetTextureMatrices();
        // A mode other than GL_TEXTURE is selected, so the check below shows that the transform
        // puts back the caller's mode instead of leaving its own.
        glMatrixMode(GL_PROJECTION);
        if (c.scale)
            vortTexScale(c.unit, 3, 1, 1);
        else
            vortTexTranslate(c.unit, 3, 0, 0);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_PROJECTION);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
        EXPECT_EQ(active, GL_TEXTURE0_ARB);
        for (int unit = 0; unit < 4; unit++)
            EXPECT_EQ(textureMatrixElement(unit, c.scale ? 0 : 12), c.expected[unit])
                << "unit " << c.unit << " checked on " << unit;
    }
    resetTextureMatrices();
    glMatrixMode(GL_MODELVIEW);
}
