// The filtered mipmap chain (uniform images keep their value where the kernel lies inside, level
// counts) and the box-filtered chain of uploads into existing textures.
#include "app/scratch.h"
#include "render/render_state.h"
#include "tests/engine/texture/texture_support.h"
#include "texture/image_loading.h"
#include "texture/mipmaps.h"
#include "texture/render_to_texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <vector>

// Known pixels go in, the levels GL ends up holding come back out. Most tests open the shared
// context, bind a texture, run a builder and compare read-back levels with values worked out by
// hand; the first two call the filter's helper functions on plain arrays and need no context.
// vortBuildMipmaps takes no texture name, so its tests call boundTexture first and the chain lands
// in whatever is bound. vortUploadTexture is handed its Texture instead. readLevel binds the name
// it reads, and the bare levelWidth and levelHeight checks depend on that binding still being in
// place.
static GLuint boundTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    return name;
}

TEST(Mipmaps, KernelIsSymmetricNormalisedAndHasNegativeLobes)
{
    float w[16];
    vortMipmapKernel(w);
    float sum = 0.0f, lowest = 1.0f;
    for (int i = 0; i < 16; i++) {
        // Sixteen weights have no middle one: the centre falls between w[7] and w[8], so w[i]
        // pairs with w[15 - i].
        EXPECT_FLOAT_EQ(w[i], w[15 - i]) << i;
        sum += w[i];
        lowest = w[i] < lowest ? w[i] : lowest;
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(w[7], w[6]);
}

TEST(Mipmaps, RowToLinearTakesEveryStepthByteAndSquaresOnRequest)
{
    // With a step of 2 only 255, 51 and 0 are read: 51 / 255 = 0.2, squared 0.04. The 9s are
    // filler, and reading one would give about 0.035.
    const unsigned char row[] = {255, 9, 51, 9, 0, 9};
    float plain[3], squared[3];
    vortRowToLinear(plain, row, 2, 3, 0);
    vortRowToLinear(squared, row, 2, 3, 1);
    const float expected[] = {1.0f, 0.2f, 0.0f};
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(plain[i], expected[i]);
        EXPECT_FLOAT_EQ(squared[i], expected[i] * expected[i]);
    }
}

// Level 1 of a uniform 64 x 64 image keeps the value exactly at rows and columns 4 to 27, where
// the whole kernel lies inside the image; the zero padding darkens the border.
TEST(Mipmaps, UniformGreyKeepsItsValueAwayFromTheBorder)
{
    openTextureContext();
    // The end values 1 and 255 are the strictest: a rounding loss would turn 1 into 0, and an
    // overshoot at 255 has no room left in a byte.
    for (int grey : {1, 77, 128, 200, 255}) {
        SCOPED_TRACE(grey);
        GLuint name = boundTexture();
        std::vector<unsigned char> pixels(64 * 64 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = pixels[i + 1] = pixels[i + 2] = (unsigned char)grey;
            pixels[i + 3] = 255;
        }
        // A zero-byte request serves as a marker of the scratch position. Getting the same address
        // afterwards shows that the builder gave back what it took.
        void *mark = vortTempAlloc(0);
        vortBuildMipmaps(64, 64, pixels.data());
        EXPECT_EQ(vortTempAlloc(0), mark);
        int w = 0, h = 0;
        std::vector<unsigned char> level1 = readLevel(name, 1, &w, &h);
        ASSERT_EQ(w, 32);
        ASSERT_EQ(h, 32);
        int kept = 0;
        // Output k reads source texels 2k - 7 to 2k + 8. For k = 4 that is 1 to 16 and for k = 27
        // it is 47 to 62, both inside 0 to 63; k = 3 would start at -1 and k = 28 would end at 64.
        for (int row = 4; row <= 27; row++)
            for (int column = 4; column <= 27; column++) {
                const unsigned char *p = &level1[(row * 32 + column) * 4];
                kept += p[0] == grey && p[1] == grey && p[2] == grey && p[3] == 255;
            }
        EXPECT_EQ(kept, 24 * 24);
        EXPECT_LT(level1[0], grey);
        EXPECT_LT(level1[3], 255);
        // The right end of a middle row: vertically the kernel lies inside, so only the horizontal
        // pass meets the padding here.
        EXPECT_LT(level1[(16 * 32 + 31) * 4], grey);
        glDeleteTextures(1, &name);
    }
}

// Black and white stripes one texel wide, in colour and alpha: the kernel puts half its weight on
// each, so colour filtered in squared space comes out at sqrt(0.5) and alpha at 0.5. Once a side
// is 1 only the other pass runs; a pass over a 1-texel side would darken the result.
TEST(Mipmaps, StripesAverageColourInSquaredSpaceAndAlphaAsStored)
{
    openTextureContext();
    struct {
        int width, height;
        bool alongColumns;
    } rows[] = {{64, 64, true}, {64, 64, false}, {64, 1, true}, {1, 64, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << "x" << r.height << (r.alongColumns ? " columns" : " rows"));
        GLuint name = boundTexture();
        std::vector<unsigned char> pixels((size_t)r.width * r.height * 4);
        for (int y = 0; y < r.height; y++)
            for (int x = 0; x < r.width; x++)
                for (int c = 0; c < 4; c++)
                    pixels[((size_t)y * r.width + x) * 4 + c] = ((r.alongColumns ? x : y) % 2) ? 255 : 0;
        vortBuildMipmaps(r.width, r.height, pixels.data());
        int w = 0, h = 0;
        std::vector<unsigned char> level1 = readLevel(name, 1, &w, &h);
        // The middle texel is far enough from the ends of each filtered side to escape the zero
        // padding. A side of 1 gives index 0.
        const unsigned char *centre = &level1[((size_t)(h / 2) * w + w / 2) * 4];
        // 255 * sqrt(0.5) is 180.3 and 255 * 0.5 is 127.5; the expected bytes drop the fraction.
        EXPECT_EQ(std::vector<int>(centre, centre + 4), std::vector<int>({180, 180, 180, 127}));
        glDeleteTextures(1, &name);
    }
}

// Output texel k is centred between source texels 2k and 2k + 1, so a bright texel at 16 and one
// at 17 give mirror images of each other about output 8.
TEST(Mipmaps, KernelCentreLiesBetweenTheTwoSourceTexels)
{
    openTextureContext();
    std::vector<unsigned char> responses[2];
    for (int i = 0; i < 2; i++) {
        GLuint name = boundTexture();
        std::vector<unsigned char> pixels(64 * 4, 0);
        // Only alpha is lit, because it is filtered as stored and so shows the weights without
        // squaring. The height of 1 keeps the vertical pass out of it.
        pixels[(16 + i) * 4 + 3] = 255;
        vortBuildMipmaps(64, 1, pixels.data());
        responses[i] = readLevel(name, 1);
        glDeleteTextures(1, &name);
    }
    int lit = 0;
    for (int d = -8; d <= 8; d++) {
        // Output 8 + d weighs texel 16 with w[7 - 2d], and output 8 - d weighs texel 17 with w[8 +
        // 2d]. The indices add up to 15, so symmetry makes the results equal.
        EXPECT_EQ(responses[0][(8 + d) * 4 + 3], responses[1][(8 - d) * 4 + 3]) << d;
        lit += responses[0][(8 + d) * 4 + 3] > 0;
    }
    // Just outputs 7 and 8 stay above zero, with weights w[9] (equal to w[6]) and w[7]. As w[7] is
    // the larger, output 8 must be the brighter.
    EXPECT_EQ(lit, 2);
    EXPECT_GT(responses[0][8 * 4 + 3], responses[0][7 * 4 + 3]);
}

struct ChainCase {
    int width, height;
    // Expected sizes from level 0 on; the level after the last entry must be undefined. A side
    // that reaches 1 stays there while the other goes on halving, as in 4 x 16 to 2 x 8 to 1 x 4.
    std::vector<std::pair<int, int>> levels;
};

TEST(Mipmaps, ChainRunsDownToOneByOne)
{
    openTextureContext();
    const ChainCase cases[] = {
        {1, 1, {{1, 1}}},
        {256, 128, {{256, 128}, {128, 64}, {64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}}},
        {4, 16, {{4, 16}, {2, 8}, {1, 4}, {1, 2}, {1, 1}}},
    };
    for (const ChainCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        GLuint name = boundTexture();
        std::vector<unsigned char> pixels((size_t)c.width * c.height * 4, 90);
        vortBuildMipmaps(c.width, c.height, pixels.data());
        for (size_t level = 0; level < c.levels.size(); level++) {
            EXPECT_EQ(levelWidth((int)level), c.levels[level].first) << level;
            EXPECT_EQ(levelHeight((int)level), c.levels[level].second) << level;
        }
        EXPECT_EQ(levelWidth((int)c.levels.size()), 0);
        glDeleteTextures(1, &name);
    }
}

// A pattern whose every texel and channel differs, so averaging and placement both show.
static std::vector<unsigned char> pattern(int width, int height)
{
    std::vector<unsigned char> pixels((size_t)width * height * 4);
    // A channel moves by 4 * 37 + 11 = 159 from one texel to the next, modulo 256. That step is
    // odd, so 256 texels in a row all differ in it.
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = (unsigned char)(i * 37 + i / 4 * 11);
    return pixels;
}

TEST(UploadTexture, MipmappedChainAveragesThenTakesTheFirstTexel)
{
    openTextureContext();
    Texture *texture = vortBlankTexture(256, 128, 1.0f, 1.0f, 1.0f, 0);
    std::vector<unsigned char> original = pattern(256, 128);
    // The upload filters its smaller levels in place in the buffer it is given, so the expected
    // values have to come from an untouched copy.
    std::vector<unsigned char> buffer = original;
    vortUploadTexture(texture, buffer.data());

    EXPECT_EQ(readLevel(texture->name, 0), original);
    std::vector<unsigned char> level1 = readLevel(texture->name, 1);
    const int oldRow = 256 * 4;
    for (int c = 0; c < 4; c++) {
        int x = 5, j = 3;
        // Texel (5, 3) of level 1 covers columns 10 and 11 of rows 6 and 7. In channel 0 these
        // hold 54, 213, 54 and 213, and (534 + 2) / 4 = 134; the 2 rounds to nearest.
        const unsigned char *top = &original[2 * j * oldRow + 2 * x * 4 + c];
        int mean = (top[0] + top[4] + top[oldRow] + top[oldRow + 4] + 2) / 4;
        EXPECT_EQ(level1[(j * 128 + x) * 4 + c], mean) << c;
    }
    int w = 0, h = 0;
    std::vector<unsigned char> twoByOne = readLevel(texture->name, 7, &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    std::vector<unsigned char> last = readLevel(texture->name, 8, &w, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    // Level 7 is one row high, so there is no 2 x 2 block left to average: the last level copies
    // the left texel and ignores the right one.
    EXPECT_EQ(last, std::vector<unsigned char>(twoByOne.begin(), twoByOne.begin() + 4));
    EXPECT_EQ(levelWidth(9), 0);
}

TEST(UploadTexture, WithoutMipmapsTheBufferIsLeftAlone)
{
    openTextureContext();
    Texture *texture = vortBlankTexture(16, 8, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
    std::vector<unsigned char> original = pattern(16, 8);
    std::vector<unsigned char> buffer = original;
    vortUploadTexture(texture, buffer.data());
    EXPECT_EQ(buffer, original);
    EXPECT_EQ(readLevel(texture->name, 0), original);
    EXPECT_EQ(levelWidth(1), 0);
}

TEST(UploadTexture, OneByOneAlsoGetsALevelOne)
{
    openTextureContext();
    Texture *texture = vortBlankTexture(1, 1, 1.0f, 1.0f, 1.0f, 0);
    unsigned char texel[4] = {10, 20, 30, 40};
    vortUploadTexture(texture, texel);
    int w = 0, h = 0;
    // Unlike vortBuildMipmaps, which stops at level 0 for a 1 x 1 image, the upload path defines a
    // second 1 x 1 level with the same texel.
    EXPECT_EQ(readLevel(texture->name, 1, &w, &h), std::vector<unsigned char>(texel, texel + 4));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}
