// The two scenes drawn on Mesa with the show's assets, straight into the window picture: the fire's
// flame colours, the helicopters against the sky, the shadow under the tank, black after the fade.
// With VORT_PICTURES set, each picture is also written there as PNG.
#include "show/scenes.h"

#include "audio/music.h"
#include "host/startup.h"
#include "render/numeric.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "render/view.h"
#include "show/assets.h"
#include "show/director.h"
#include "show/helicopter_values.h"
#include "show/tank_values.h"
#include "tests/support/gl_context.h"
#include "programs/common/png_writer.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 30.0f;

typedef void (*Scene)(float ta, float t, int c, int d, int flags, Texture *target);

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    const unsigned char *at(int x, int y) const { return &rgba[4 * ((size_t)y * width + x)]; }
};

// Mean of each channel and the largest channel value over a rectangle, bottom-left origin.
struct Region {
    double mean[3] = {0, 0, 0};
    int largest = 0;
};

Region region(const Picture &p, int x0, int y0, int x1, int y1)
{
    Region r;
    long sum[3] = {0, 0, 0};
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            for (int k = 0; k < 3; k++) {
                sum[k] += p.at(x, y)[k];
                r.largest = std::max(r.largest, (int)p.at(x, y)[k]);
            }
        }
    }
    for (int k = 0; k < 3; k++)
        r.mean[k] = (double)sum[k] / ((x1 - x0) * (y1 - y0));
    return r;
}

class SceneFrames : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openTestContext(480, 360);
        static bool loaded = false;
        if (!loaded) {
            vortShowStarted = 1;
            loadShowAssets();
            loaded = true;
        }
    }

    // Draws the scene at ta after a run-in of frames at 30 per pattern (the fire needs history),
    // with flash level flash and a silent spectrum, and reads the picture back.
    static Picture draw(Scene scene, float ta, float flash, int runIn, const char *name)
    {
        static float silence[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        vortUseSpectrum(silence);
        showSetFlashLevel(flash);
        showTimeStep = FRAME;
        for (int k = runIn; k >= 0; k--) {
            float at = ta - k * FRAME;
            vortResetState(vortBlack);
            scene(at, at, 0, 0, 0, nullptr);
        }
        VortRect rect = vortPictureRect();
        Picture p;
        p.width = rect.width;
        p.height = rect.height;
        p.rgba.resize((size_t)p.width * p.height * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        if (const char *folder = getenv("VORT_PICTURES"))
            writePngBottomUp((std::string(folder) + "/" + name + ".png").c_str(), p.width, p.height, p.rgba.data());
        return p;
    }
};

// Window pixel of a world point under the matrices the scene left: its camera.
static bool project(float x, float y, float z, int *px, int *py)
{
    double model[16], proj[16], wx, wy, wz;
    int view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    if (!gluProject(x, y, z, model, proj, view, &wx, &wy, &wz) || wz <= 0.0 || wz >= 1.0)
        return false;
    VortRect rect = vortPictureRect();
    *px = (int)wx - rect.x;
    *py = (int)wy - rect.y;
    return *px >= 3 && *py >= 3 && *px < rect.width - 3 && *py < rect.height - 3;
}

static Region around(const Picture &p, int x, int y)
{
    return region(p, x - 3, y - 3, x + 4, y + 4);
}

static double brightness(const Region &r)
{
    return r.mean[0] + r.mean[1] + r.mean[2];
}

// Pixels whose red is more than twice their green and their blue: flames, never sky or smoke.
static int flamePixels(const Picture &p)
{
    int n = 0;
    for (int y = 0; y < p.height; y++) {
        for (int x = 0; x < p.width; x++) {
            const unsigned char *c = p.at(x, y);
            n += c[0] >= 12 && c[0] > 2 * c[1] && c[0] > 2 * c[2];
        }
    }
    return n;
}

// At a pattern start the bar pulse takes fog, sky and light to black, so only the fire shows: from
// pattern 12 its flames are red; before 12 there is no fire and the picture is black.
TEST_F(SceneFrames, TankFireShowsFlameColoursOnTheBlackBeat)
{
    Picture fire = draw(drawTankScene, 13.0f, 0.0f, 8, "tank_fire_13");
    EXPECT_GT(flamePixels(fire), 100);
    Picture none = draw(drawTankScene, 11.0f, 0.0f, 0, "tank_no_fire_11");
    EXPECT_EQ(flamePixels(none), 0);
    EXPECT_LE(region(none, 0, 0, none.width, none.height).largest, 3);
}

// Ground just behind the tank, where its shadow falls away from the light at (10, 60, 30), is far
// darker than the ground the same distance beside it.
TEST_F(SceneFrames, TankCastsItsShadowOnTheGround)
{
    Picture p = draw(drawTankScene, 11.95f, 0.0f, 0, "tank_shadow");
    int sx, sy, lx, ly;
    ASSERT_TRUE(project(0.0f, -0.25f, -3.0f, &sx, &sy));
    ASSERT_TRUE(project(3.0f, -0.25f, 0.0f, &lx, &ly));
    double shadow = brightness(around(p, sx, sy)), lit = brightness(around(p, lx, ly));
    EXPECT_GT(lit, 300.0);
    EXPECT_LT(shadow, 0.25 * lit);
}

// The helicopters stand dark against a lit picture; the two in view at 25.05 are where the flight
// paths put them.
TEST_F(SceneFrames, HelicopterFormationAt25)
{
    Picture p = draw(drawHelicopterScene, 25.05f, 0.0f, 3, "helicopters_25_05");
    double mean = brightness(region(p, 0, 0, p.width, p.height));
    EXPECT_GT(mean, 200.0);
    float heli[3][3];
    helicopterPositions(25.05f, heli);
    int inView = 0;
    for (const float *h : heli) {
        int x, y;
        if (!project(h[0], h[1], h[2], &x, &y))
            continue;
        inView++;
        EXPECT_LT(brightness(around(p, x, y)), 0.25 * mean) << "helicopter at " << x << ", " << y;
    }
    EXPECT_GE(inView, 2);
}

// After the light has faded (the fade m is 0 from 36) background, sky, light and fire are black.
TEST_F(SceneFrames, TankSceneIsBlackAfterTheFade)
{
    Picture p = draw(drawTankScene, 36.5f, 0.0f, 4, "tank_black_36_5");
    EXPECT_LE(region(p, 0, 0, p.width, p.height).largest, 3);
}

// The depth pass draws only the shadow casters: it draws nothing from the generator (the emitters
// and the fire are skipped) and leaves lighting and fog off.
TEST_F(SceneFrames, DepthPassDrawsOnlyTheCasters)
{
    draw(drawTankScene, 22.3f, 0.0f, 0, "tank_before_depth");
    draw(drawHelicopterScene, 25.05f, 0.0f, 0, "helicopters_before_depth");
    for (Scene scene : {drawTankScene, drawHelicopterScene}) {
        vortResetState(vortBlack);
        Camera camera = vortMakeCamera(10.0f);
        vortSetCamera(&camera);
        uint32_t seed = vortRandSeed;
        scene(25.05f, 25.05f, 0, 0, 11, nullptr);
        EXPECT_EQ(vortRandSeed, seed);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_FOG));
    }
    // The colour pass does draw: the emitters take their generator values.
    uint32_t seed = vortRandSeed;
    draw(drawTankScene, 22.3f, 0.0f, 0, "tank_after_depth");
    EXPECT_NE(vortRandSeed, seed);
}

} // namespace
