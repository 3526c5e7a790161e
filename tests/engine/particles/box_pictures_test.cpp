// The box models on Mesa under a fixed camera and light, read back and judged by the coverage of
// their silhouettes. With VORT_PICTURE_DIR set, every picture is also written there as a PNG.
#include "audio/music.h"
#include "show/helicopter.h"
#include "show/tank.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

constexpr int SIZE = 512;
const float BACKGROUND[3] = {0.05f, 0.07f, 0.12f};
// No swell with a silent spectrum.
constexpr float NO_SWELL = 3.0f / 16.0f;

// An orthographic view: the eye looks along -forward from far away; the picture shows
// [-half, half]^2 around centre, in the eye's right and up directions.
struct View {
    const char *name;
    float eye[3];
    float up[3];
    float centre[2];
    float half;
};

const View FRONT = {"front", {0, 0, 20}, {0, 1, 0}, {0, 2}, 4};
const View SIDE = {"side", {-20, 0, 0}, {0, 1, 0}, {1, 2}, 5};
const View TOP = {"top", {0, 20, 0}, {0, 0, -1}, {0, 0}, 12};

struct Picture {
    std::vector<unsigned char> rgba;
    const View *view;

    // Whether the model covers the picture at (right, up) in the view's units.
    bool covers(float right, float up) const
    {
        int x = (int)((right - view->centre[0] + view->half) / (2 * view->half) * SIZE);
        int y = (int)((up - view->centre[1] + view->half) / (2 * view->half) * SIZE);
        return coversPixel(x, y);
    }
    bool coversPixel(int x, int y) const
    {
        const unsigned char *p = &rgba[4 * (y * SIZE + x)];
        for (int c = 0; c < 3; c++)
            if (std::abs(p[c] - (int)(BACKGROUND[c] * 255 + 0.5f)) > 12)
                return true;
        return false;
    }
    // Covered share of the samples along a line at height up, from right0 to right1.
    float rowCoverage(float up, float right0, float right1) const
    {
        int covered = 0, samples = 64;
        for (int s = 0; s < samples; s++)
            covered += covers(right0 + (right1 - right0) * (s + 0.5f) / samples, up);
        return (float)covered / samples;
    }
};

void savePicture(const std::vector<unsigned char> &rgba, const std::string &name)
{
    const char *dir = std::getenv("VORT_PICTURE_DIR");
    if (!dir)
        return;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = SIZE;
    image.height = SIZE;
    image.format = PNG_FORMAT_RGBA;
    // GL rows run bottom-up: a negative stride tells libpng so.
    EXPECT_TRUE(png_image_write_to_file(&image, (std::string(dir) + "/" + name + ".png").c_str(), 0, rgba.data(),
                                        -4 * SIZE, nullptr));
}

class BoxPictureTest : public testing::Test {
protected:
    float bins[512] = {};
    float *savedSpectrum = nullptr;

    void SetUp() override
    {
        openTestContext(SIZE, SIZE);
        savedSpectrum = vortSpectrum;
        vortUseSpectrum(bins);
    }
    void TearDown() override { vortUseSpectrum(savedSpectrum); }

    // A fixed light from above, right and in front; the models in a pale sand colour.
    static std::vector<unsigned char> render(const std::function<void()> &setCamera, const std::function<void()> &draw)
    {
        glViewport(0, 0, SIZE, SIZE);
        glClearColor(BACKGROUND[0], BACKGROUND[1], BACKGROUND[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setCamera();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const float direction[4] = {0.4f, 1.0f, 0.7f, 0.0f}, white[4] = {0.8f, 0.8f, 0.8f, 1.0f};
        const float ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glColor3f(0.85f, 0.78f, 0.62f);
        draw();
        glPopAttrib();
        std::vector<unsigned char> rgba(4 * SIZE * SIZE);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    static Picture orthographic(const View &view, const std::function<void()> &draw, const std::string &name)
    {
        auto camera = [&] {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(view.centre[0] - view.half, view.centre[0] + view.half, view.centre[1] - view.half,
                    view.centre[1] + view.half, 1, 60);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            gluLookAt(view.eye[0], view.eye[1], view.eye[2], 0, 0, 0, view.up[0], view.up[1], view.up[2]);
        };
        Picture picture{render(camera, draw), &view};
        savePicture(picture.rgba, name + "_" + view.name);
        return picture;
    }

    // A three-quarter view in perspective, for the eye only.
    static void threeQuarter(const float *eye, const float *target, const std::function<void()> &draw,
                             const std::string &name)
    {
        auto camera = [&] {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(40, 1, 1, 100);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            gluLookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], 0, 1, 0);
        };
        savePicture(render(camera, draw), name);
    }
};

// Seen from the front, the two tracks stand apart below the hull and the turret rises above the
// deck narrower than the hull; from the side the barrel reaches out forward and up.
TEST_F(BoxPictureTest, IntactTank)
{
    auto draw = [] { vortDrawTank(NO_SWELL, 0.0f, 0.0f); };
    const float eye[3] = {8, 5, 10}, target[3] = {0, 1, 0.5f};
    threeQuarter(eye, target, draw, "tank_intact");
    Picture front = orthographic(FRONT, draw, "tank_intact");
    // Below the hull's floor (height -0.1 after the model's offset) only the track links reach.
    EXPECT_GT(front.rowCoverage(-0.2f, -1.7f, -1.3f), 0.5f);
    EXPECT_GT(front.rowCoverage(-0.2f, 1.3f, 1.7f), 0.5f);
    EXPECT_EQ(front.rowCoverage(-0.2f, -1.0f, 1.0f), 0.0f);
    // Above the deck's top (1.5) only the turret and the barrel.
    EXPECT_GT(front.rowCoverage(1.8f, -0.4f, 0.4f), 0.9f);
    EXPECT_EQ(front.rowCoverage(1.8f, -3.0f, -1.4f), 0.0f);
    EXPECT_EQ(front.rowCoverage(1.8f, 1.4f, 3.0f), 0.0f);
    EXPECT_GT(front.rowCoverage(0.5f, -1.7f, 1.7f), 0.95f);

    Picture side = orthographic(SIDE, draw, "tank_intact");
    // Points along the barrel's axis beyond the hull, which ends at z 2.7.
    for (float s : {2.5f, 3.0f, 3.5f, 3.9f}) {
        float z = 1.0f - 1.8f * 0.258819f + s * 0.965926f;
        float y = 1.8f * 0.965926f + s * 0.258819f - 0.1f;
        EXPECT_TRUE(side.covers(z, y)) << "barrel at " << s;
    }
    EXPECT_GT(side.rowCoverage(0.5f, -2.5f, 2.5f), 0.95f);
    EXPECT_EQ(side.rowCoverage(0.5f, 3.2f, 6.0f), 0.0f);
}

// From above, the blast has thrown boxes well outside the intact tank's outline, and the barrel
// is gone.
TEST_F(BoxPictureTest, TankMidBlast)
{
    auto outside = [](const Picture &top) {
        // The intact outline: |x| < 2, z from -2.9 to 4.6 (the barrel's tip); up is -z.
        int covered = 0, away = 0;
        for (int y = 0; y < SIZE; y++) {
            for (int x = 0; x < SIZE; x++) {
                if (!top.coversPixel(x, y))
                    continue;
                float right = (x + 0.5f) / SIZE * 2 * TOP.half - TOP.half;
                float z = -((y + 0.5f) / SIZE * 2 * TOP.half - TOP.half);
                covered++;
                away += std::fabs(right) > 2.0f || z < -2.9f || z > 4.6f;
            }
        }
        return std::make_pair(covered, away);
    };
    Picture intact = orthographic(TOP, [] { vortDrawTank(NO_SWELL, 0.0f, 0.0f); }, "tank_intact");
    auto [intactCovered, intactAway] = outside(intact);
    EXPECT_GT(intactCovered, 1000);
    EXPECT_EQ(intactAway, 0);

    auto draw = [] { vortDrawTank(NO_SWELL, 0.0f, 0.4f); };
    const float eye[3] = {12, 8, 15}, target[3] = {0, 1, 1};
    threeQuarter(eye, target, draw, "tank_blast");
    Picture blast = orthographic(TOP, draw, "tank_blast");
    auto [blastCovered, blastAway] = outside(blast);
    EXPECT_GT(blastAway, blastCovered / 4);
    Picture side = orthographic(SIDE, draw, "tank_blast");
    float z = 1.0f - 1.8f * 0.258819f + 3.9f * 0.965926f;
    EXPECT_FALSE(side.covers(z, 1.8f * 0.965926f + 3.9f * 0.258819f - 0.1f));
}

// From above, the main blades cross along x and z at rotor angle 0 and along the diagonals at 45;
// the tail boom runs back to the stabiliser.
TEST_F(BoxPictureTest, HelicopterWithRotor)
{
    const float eye[3] = {13, 8, 14}, target[3] = {0, 0, -1.5f};
    threeQuarter(eye, target, [] { vortDrawHelicopter(0.7f, 20.0f); }, "helicopter");
    Picture straight = orthographic(TOP, [] { vortDrawHelicopter(0.7f, 0.0f); }, "helicopter");
    Picture diagonal = orthographic(TOP, [] { vortDrawHelicopter(0.7f, 45.0f); }, "helicopter_45");
    // (right, up) = (x, -z); a blade tip 5.5 out along an axis (not the one over the tail boom),
    // then along a diagonal.
    const float axisTips[3][2] = {{5.5f, 0}, {-5.5f, 0}, {0, -5.5f}};
    const float diagonalTips[4][2] = {{3.9f, 3.9f}, {-3.9f, 3.9f}, {3.9f, -3.9f}, {-3.9f, -3.9f}};
    for (const float *tip : axisTips) {
        EXPECT_TRUE(straight.covers(tip[0], tip[1])) << tip[0] << ", " << tip[1];
        EXPECT_FALSE(diagonal.covers(tip[0], tip[1])) << tip[0] << ", " << tip[1];
    }
    for (const float *tip : diagonalTips) {
        EXPECT_TRUE(diagonal.covers(tip[0], tip[1])) << tip[0] << ", " << tip[1];
        EXPECT_FALSE(straight.covers(tip[0], tip[1])) << tip[0] << ", " << tip[1];
    }
    EXPECT_TRUE(straight.covers(0, 4.5f));
    EXPECT_TRUE(straight.covers(1.2f, 7.0f));
    EXPECT_FALSE(straight.covers(1.2f, 4.5f));
}

} // namespace
