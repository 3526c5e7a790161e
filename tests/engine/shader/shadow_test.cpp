// The shadow pass and projection: a quad held above a ground plane leaves a dark footprint on it
// and full light elsewhere; a fragment exactly at the stored depth is lit.
#include "shader/shadow.h"

#include "app/display.h"
#include "render/caps.h"
#include "render/picture_scale.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "tests/engine/shader/shader_support.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

constexpr int DEPTH_SIZE = 128;

static int calls = 0;
static int seenFlags = -1;
static Texture *seenTarget = nullptr;
static float seenTa = 0.0f, seenT = 0.0f;
static int seenC = 0, seenD = 0;

static void horizontalQuad(float y, float half)
{
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    glVertex3f(-half, y, half);
    glVertex3f(half, y, half);
    glVertex3f(half, y, -half);
    glVertex3f(-half, y, -half);
    glEnd();
}

// The scene: a ground plane at y = 0 and a 2 x 2 quad at y = 1. Both cast, as the show's scenes do.
static void scene(float ta, float t, int c, int d, int flags, Texture *target)
{
    calls++;
    seenTa = ta, seenT = t, seenC = c, seenD = d;
    seenFlags = flags;
    seenTarget = target;
    horizontalQuad(0.0f, 4.0f);
    horizontalQuad(1.0f, 1.0f);
}

static Camera overhead()
{
    Camera light{};
    light.eye[1] = 10.0f;
    light.up[2] = -1.0f;
    light.near = 1.0f;
    light.far = 30.0f;
    light.fov = 60.0f;
    return light;
}

class Shadows : public testing::Test {
protected:
    void SetUp() override { openShaderContext(); }
};

TEST_F(Shadows, QuadAbovePlaneLeavesADarkFootprint)
{
    DepthTexture *depth = vortDepthTexture(DEPTH_SIZE, DEPTH_SIZE);
    calls = 0;
    vortShadowPass(scene, overhead(), 1.0f, 0.25f, 3.5f, 7, 9, depth);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenFlags, VORT_SHADOW_PASS);
    EXPECT_EQ(seenTarget, nullptr);
    EXPECT_EQ(seenTa, 0.25f);
    EXPECT_EQ(seenT, 3.5f);
    EXPECT_EQ(seenC, 7);
    EXPECT_EQ(seenD, 9);
    // The pass hands colour writes, smooth shading and the window picture back, the viewport still
    // the depth image's.
    GLboolean mask[4] = {0, 0, 0, 0};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_EQ(vortRenderTarget, nullptr);
    GLint passViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, passViewport);
    EXPECT_EQ(passViewport[2], DEPTH_SIZE);
    EXPECT_EQ(passViewport[3], DEPTH_SIZE);

    // Seen by a camera off to the side, only the plane is drawn, white, through the projection.
    vortResetStateQuick(vortBlack);
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 1.0, 40.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 9.0, 7.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    vortShadowProject(depth);
    glColor4f(1, 1, 1, 1);
    horizontalQuad(0.0f, 4.0f);

    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    vortResetState(nullptr);

    // The footprint is the quad scaled by 10/9 from the light: |x|, |z| < 1.11.
    const struct {
        double x, z;
        int expected;
    } points[] = {{0.0, 0.0, 0},   {0.9, 0.9, 0},  {-0.9, 0.5, 0}, {0.0, -1.0, 0},
                  {2.5, 2.5, 255}, {-3.0, 0.0, 255}, {0.0, 1.6, 255}, {1.5, -1.5, 255}};
    for (const auto &p : points) {
        double wx, wy, wz;
        gluProject(p.x, 0.0, p.z, model, projection, viewport, &wx, &wy, &wz);
        Pixel pixel = readPixel((int)wx, (int)wy);
        EXPECT_NEAR(pixel.r, p.expected, 2) << "x " << p.x << " z " << p.z;
        EXPECT_NEAR(pixel.g, p.expected, 2) << "x " << p.x << " z " << p.z;
    }
}

TEST_F(Shadows, MapDrawnDirectlyFollowsThePicture)
{
    // A map of 512 on the fast path: the picture scale shrinks it, and a tiny picture caps it at
    // twice its longer side; pictures of 256 and more keep what the scale leaves.
    const struct {
        int width, height;
        float scale;
        int side;
    } cases[] = {{320, 180, 1.0f, 512}, {320, 180, 0.5f, 256}, {256, 144, 1.0f, 512},
                 {128, 72, 1.0f, 256}, {64, 36, 1.0f, 128},    {36, 64, 0.5f, 64}};
    const int width = vortScreenWidth, height = vortScreenHeight;
    vortSetDrawingPath(1);
    DepthTexture *depth = vortDepthTexture(512, 512);
    for (const auto &c : cases) {
        vortDisplay.width = c.width;
        vortDisplay.height = c.height;
        vortSetPictureScale(c.scale);
        vortShadowPass(scene, overhead(), 1.0f, 0.0f, 0.0f, 0, 0, depth);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.side) << c.width << "x" << c.height << " at " << c.scale;
        EXPECT_EQ(viewport[3], c.side) << c.width << "x" << c.height << " at " << c.scale;
        EXPECT_EQ(depth->usedS, c.side / 512.0f) << c.width << "x" << c.height << " at " << c.scale;
        EXPECT_EQ(depth->usedT, c.side / 512.0f) << c.width << "x" << c.height << " at " << c.scale;
    }
    vortSetPictureScale(1.0f);
    vortSetDrawingPath(0);
    vortDisplay.width = width;
    vortDisplay.height = height;
}

TEST_F(Shadows, FragmentAtTheStoredDepthIsLit)
{
    // A hand-made depth image of one value, light matrices identity: a quad at z = 0 seen through
    // an identity camera gets r = 0.5 exactly.
    const struct {
        float stored;
        int expected;
    } cases[] = {{0.5f, 255}, {0.6f, 255}, {0.49f, 0}, {0.0f, 0}};
    for (const auto &c : cases) {
        DepthTexture depth{};
        depth.width = depth.height = 4;
        for (int i = 0; i < 16; i += 5)
            depth.lightModelview[i] = depth.lightProjection[i] = 1.0f;
        float values[16];
        for (float &v : values)
            v = c.stored;
        glGenTextures(1, &depth.name);
        glBindTexture(GL_TEXTURE_2D, depth.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 4, 4, 0, GL_DEPTH_COMPONENT, GL_FLOAT, values);

        vortResetStateQuick(vortBlack);
        glDisable(GL_DEPTH_TEST);
        glViewport(0, 0, 16, 16);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        vortShadowProject(&depth);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
        vortResetState(nullptr);
        EXPECT_EQ(readPixel(8, 8).r, c.expected) << "stored " << c.stored;
        glDeleteTextures(1, &depth.name);
    }
}
