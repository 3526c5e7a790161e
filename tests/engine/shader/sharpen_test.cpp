// The picture filter "sharpen" run the way the timeline runs it, on small fixtures read back pixel
// by pixel: flat pictures stay as they are, a soft edge gets steeper without halos, detail under
// the threshold is left alone, and the contrast curve spreads the two sides of an edge.
#include "shader/program.h"

#include "render/caps.h"
#include "render/render_state.h"
#include "render/view.h"
#include "texture/image_loading.h"
#include "texture/render_to_texture.h"
#include "tests/engine/shader/shader_support.h"

#include <GL/gl.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

constexpr int W = 32, H = 8;

// Grey level of every column, rows alike: a dark and a bright side joined by two soft steps.
static const int edge[W] = {77, 77, 77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  77,  100, 156,
                            179, 179, 179, 179, 179, 179, 179, 179, 179, 179, 179, 179, 179, 179, 179, 179};

class Sharpen : public testing::Test {
protected:
    void SetUp() override
    {
        openShaderContext();
        static int built = vortLoadProgram("sharpen", "glsl/basic_norm.vs", "glsl/sharpen.fs");
        program = built;
    }

    // The grey level of each column of the filtered picture; every row must agree.
    // dim is the vertex colour, as the director dims the frame with it on strong low mids.
    std::vector<int> run(const int *columns, float threshold, float contrast, float dim = 1.0f)
    {
        std::vector<uint8_t> rgba(W * H * 4);
        for (int i = 0; i < W * H; i++)
            for (int k = 0; k < 3; k++)
                rgba[i * 4 + k] = (uint8_t)columns[i % W];
        Texture *texture = vortBlankTexture(W, H, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
        vortUploadTexture(texture, rgba.data());

        vortResetState(nullptr);
        glColor4f(dim, dim, dim, dim);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glViewport(0, 0, W, H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        vortBindTexture(texture, VORT_NEAREST | VORT_CLAMP | VORT_NOMIPMAP);
        vortgl::glUseProgramObjectARB((GLhandleARB)program);
        vortgl::glUniform1iARB(vortgl::glGetUniformLocationARB((GLhandleARB)program, "tex"), 0);
        vortgl::glUniform1fARB(vortgl::glGetUniformLocationARB((GLhandleARB)program, "width"), (float)W);
        vortgl::glUniform1fARB(vortgl::glGetUniformLocationARB((GLhandleARB)program, "height"), (float)H);
        vortgl::glUniform1fARB(vortgl::glGetUniformLocationARB((GLhandleARB)program, "threshold"), threshold);
        vortgl::glUniform1fARB(vortgl::glGetUniformLocationARB((GLhandleARB)program, "contrast"), contrast);
        vortScreenQuad();
        vortgl::glUseProgramObjectARB(0);

        std::vector<uint8_t> out(W * H * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        std::vector<int> grey(W);
        for (int x = 0; x < W; x++) {
            grey[x] = out[(H / 2 * W + x) * 4];
            for (int y = 0; y < H; y++)
                for (int k = 0; k < 3; k++)
                    EXPECT_NEAR(out[(y * W + x) * 4 + k], grey[x], 1) << "x " << x << " y " << y;
        }
        return grey;
    }

    int program = 0;
};

TEST_F(Sharpen, FlatGreyStaysAsItIs)
{
    const struct {
        int level;
        float threshold, contrast;
    } cases[] = {{26, 2.0f, 0.0f}, {128, 1.75f, 0.0f}, {204, 4.0f, 0.0f}, {128, 2.0f, 1.0f}, {128, 4.0f, 0.5f}};
    for (const auto &c : cases) {
        int flat[W];
        for (int &v : flat)
            v = c.level;
        std::vector<int> grey = run(flat, c.threshold, c.contrast);
        for (int x = 0; x < W; x++)
            EXPECT_NEAR(grey[x], c.level, 1) << "level " << c.level << " contrast " << c.contrast << " x " << x;
    }
}

TEST_F(Sharpen, SoftEdgeGetsSteeperWithoutHalos)
{
    std::vector<int> grey = run(edge, 2.0f, 0.0f);
    EXPECT_LT(grey[14], 100 - 8);
    EXPECT_GT(grey[15], 156 + 8);
    for (int x = 0; x < W; x++) {
        // Nothing leaves the range of its neighbourhood: no dark or bright rims beside the edge.
        EXPECT_GE(grey[x], 76) << x;
        EXPECT_LE(grey[x], 180) << x;
        if (x < 13 || x > 16) {
            EXPECT_NEAR(grey[x], edge[x], 1) << x;
        }
    }
}

TEST_F(Sharpen, DetailUnderTheThresholdIsLeftAlone)
{
    // The soft steps differ from their blur by about 8 grey levels.
    std::vector<int> grey = run(edge, 40.0f, 0.0f);
    for (int x = 0; x < W; x++)
        EXPECT_NEAR(grey[x], edge[x], 1) << x;
}

TEST_F(Sharpen, FullContrastSpreadsTheSidesOfAnEdgeWithoutClipping)
{
    std::vector<int> grey = run(edge, 2.0f, 1.0f);
    EXPECT_LT(grey[4], 77 - 5);
    EXPECT_GT(grey[27], 179 + 5);
    EXPECT_GT(grey[4], 0);
    EXPECT_LT(grey[27], 255);
    // Half the contrast lands between none and all of it.
    std::vector<int> half = run(edge, 2.0f, 0.5f);
    EXPECT_LT(half[4], 77 - 2);
    EXPECT_GT(half[4], grey[4]);
}

TEST_F(Sharpen, TheVertexColourDimsThePicture)
{
    // The director draws with 1 - 0.5 s2: at s2 = 0.8 the frame keeps 0.6 of its brightness.
    int flat[W];
    for (int &v : flat)
        v = 200;
    std::vector<int> grey = run(flat, 1.75f, 0.0f, 0.6f);
    for (int x = 0; x < W; x++)
        EXPECT_NEAR(grey[x], 120, 1) << x;
}
