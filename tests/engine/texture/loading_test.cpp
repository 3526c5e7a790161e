// Image loading and texture creation: padding and scales, alpha pictures, flag masking, corrupt,
// greyscale, missing and one-texel files, generated textures and the screen render textures.
#include "effects/glow.h"
#include "host/startup.h"
#include "render/numeric.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "tests/support/message_catcher.h"
#include "tests/engine/texture/texture_support.h"
#include "texture/image_loading.h"

#include <GL/gl.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Sets FUCK_VORT for one test, so fatal messages return to the loader.
struct Override {
    Override() { setenv("FUCK_VORT", "1", 1); }
    // The destructor also runs when a failed ASSERT leaves the test early, so the override does
    // not leak into later tests.
    ~Override() { unsetenv("FUCK_VORT"); }
};

// Writes three bytes, so it suits pictures written with 3 channels; the greyscale test sets its
// single byte itself.
void solid(unsigned char r, unsigned char g, unsigned char b, unsigned char *s)
{
    s[0] = r;
    s[1] = g;
    s[2] = b;
}

// A flat colour survives JPEG compression almost unchanged, yet not exactly, so callers compare
// with a tolerance. Using a name again overwrites the earlier file.
std::string colourFixture(const std::string &name, int width, int height, int r, int g, int b)
{
    std::string path = fixturePath(name);
    writeJpeg(path, width, height, 3, [=](int, int, unsigned char *s) { solid(r, g, b, s); });
    return path;
}

// Row 0 is the row at t = 0. In an image 4 texels wide, row 1 and column 2 start at byte (1 x 4 +
// 2) x 4 = 24. The pointer is good only while the vector lives and keeps its size.
const unsigned char *texel(const std::vector<unsigned char> &image, int width, int row, int column)
{
    return &image[((size_t)row * width + column) * 4];
}

void expectTexel(const unsigned char *p, int r, int g, int b, int a, int tolerance)
{
    // The tolerance applies to the colours, while alpha must match exactly. Tests that judge alpha
    // separately pass the texel's own alpha as the wanted value.
    EXPECT_TRUE(near(p[0], r, tolerance) && near(p[1], g, tolerance) && near(p[2], b, tolerance) &&
                near(p[3], a, 0))
        << (int)p[0] << "," << (int)p[1] << "," << (int)p[2] << "," << (int)p[3] << " wanted " << r << "," << g
        << "," << b << "," << a;
}

// The JPEG bytes with the size fields of the first baseline frame header (FF C0) replaced.
std::vector<unsigned char> withClaimedSize(std::vector<unsigned char> bytes, int width, int height)
{
    // After the two marker bytes come a two-byte length and one byte of precision, which puts the
    // height at offset 5 and the width at offset 7, high byte first: 65000 becomes FD E8. The loop
    // bound keeps offset 8 inside the data. Without such a marker the bytes come back unchanged.
    for (size_t i = 0; i + 8 < bytes.size(); i++)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = (unsigned char)(height >> 8);
            bytes[i + 6] = (unsigned char)height;
            bytes[i + 7] = (unsigned char)(width >> 8);
            bytes[i + 8] = (unsigned char)width;
            break;
        }
    return bytes;
}

} // namespace

TEST(Startup, DefaultTexturesTakeThreeLoadingSteps)
{
    openTextureContext();
    // Uses the number recorded at startup, since vortLoadingSteps goes on counting as textures are
    // loaded.
    EXPECT_EQ(loadingStepsAtStartup(), 3);
    ASSERT_NE(vortWhiteTexture, nullptr);
    EXPECT_EQ(vortWhiteTexture->width, 1);
    EXPECT_EQ(vortWhiteTexture->height, 1);
    EXPECT_EQ(vortWhiteTexture->flags, VORT_NOMIPMAP);
    std::vector<unsigned char> white = readLevel(vortWhiteTexture->name, 0);
    EXPECT_EQ(white, std::vector<unsigned char>(4, 255));
}

// The top row of the picture lands at t = 0, its left column at s = 0; the rest is opaque white.
TEST(LoadTexture, PicturePaddedToPowersOfTwoWithWhite)
{
    openTextureContext();
    std::string path = fixturePath("picture.jpg");
    // Red changes between the upper and lower half and blue between left and right, so a picture
    // flipped either way would give wrong colours at the two points checked below.
    writeJpeg(path, 640, 480, 3, [](int x, int y, unsigned char *s) {
        solid(y < 240 ? 200 : 20, 40, x < 320 ? 90 : 250, s);
    });
    int steps = vortLoadingSteps;
    Texture *texture = vortLoadTexture(path.c_str(), nullptr, nullptr, 1.0f, 1.0f, 1.0f, 0);
    ASSERT_NE(texture, nullptr);
    // Compared with the count before the call, as the counter keeps running from test to test.
    EXPECT_EQ(vortLoadingSteps, steps + 1);
    EXPECT_EQ(texture->width, 1024);
    EXPECT_EQ(texture->height, 512);
    // The scales are the used share of the padded image: 640 / 1024 = 0.625 and 480 / 512 =
    // 0.9375.
    EXPECT_FLOAT_EQ(texture->sScale, 0.625f);
    EXPECT_FLOAT_EQ(texture->tScale, 0.9375f);
    EXPECT_FLOAT_EQ(texture->rScale, 1.0f);
    int w = 0;
    std::vector<unsigned char> image = readLevel(texture->name, 0, &w);
    ASSERT_EQ(w, 1024);
    expectTexel(texel(image, w, 10, 10), 200, 40, 90, 255, 6);
    expectTexel(texel(image, w, 470, 630), 20, 40, 250, 255, 6);
    // The texels just past the picture's right and lower edges and the far corner. They must be
    // exactly white, because padding does not go through JPEG compression.
    for (auto [row, column] : {std::pair{0, 640}, {479, 1023}, {480, 0}, {511, 1023}})
        expectTexel(texel(image, w, row, column), 255, 255, 255, 255, 0);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    // 1024 halved ten times is 1, so a level 10 of width 1 means that the chain is complete.
    EXPECT_EQ(levelWidth(10), 1) << "gluBuild2DMipmaps makes the whole chain";
}

TEST(LoadTexture, AlphaPictureAloneGivesWhiteWithItsRedAsAlpha)
{
    openTextureContext();
    // The three channels differ widely, so an alpha near 100 can only have come from red.
    std::string alpha = colourFixture("alpha.jpg", 8, 4, 100, 30, 220);
    Texture *texture = vortLoadTexture(nullptr, alpha.c_str(), nullptr, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 8);
    EXPECT_EQ(texture->height, 4);
    std::vector<unsigned char> image = readLevel(texture->name, 0);
    // Each texel's own alpha is passed as the wanted one, so this loop judges colour alone; the
    // alpha is checked after it.
    for (int i = 0; i < 32; i++)
        expectTexel(&image[i * 4], 255, 255, 255, image[i * 4 + 3], 0);
    EXPECT_TRUE(near(image[3], 100, 4)) << (int)image[3];
}

TEST(LoadTexture, ColourAndAlphaPicturesCombineThroughThePixelFunction)
{
    openTextureContext();
    std::string colour = colourFixture("sheet_c.jpg", 4, 4, 200, 100, 50);
    std::string alpha = colourFixture("sheet_a.jpg", 4, 4, 60, 60, 60);
    // Swaps red and blue, keeps green and alpha.
    auto swap = [](uint32_t p) { return (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF); };
    // The function sees alpha, blue, green and red from the high byte to the low one. The input
    // 3C3264C8 turns into 3CC86432, that is red 50, green 100, blue 200 and alpha 60. The 8
    // columns and 8 rows are simply kept in the sheet, even for a picture of 4 x 4.
    SpriteSheet *sheet = vortLoadSpriteSheet(colour.c_str(), alpha.c_str(), swap, 8, 8, VORT_NOMIPMAP);
    ASSERT_NE(sheet->texture, nullptr);
    EXPECT_EQ(sheet->columns, 8);
    EXPECT_EQ(sheet->rows, 8);
    std::vector<unsigned char> image = readLevel(sheet->texture->name, 0);
    expectTexel(&image[0], 50, 100, 200, image[3], 4);
    EXPECT_TRUE(near(image[3], 60, 4)) << (int)image[3];
}

TEST(LoadTexture, OneTexelSidesStayOneTexel)
{
    openTextureContext();
    // The picture size, the GL size after rounding up to powers of two, and the used share: 3 of 4
    // rows is 0.75, and 5 of 8 columns is 0.625. A side of 1 is already a power of two and must
    // not grow.
    struct {
        int w, h, glW, glH;
        float s, t;
    } rows[] = {{1, 1, 1, 1, 1.0f, 1.0f}, {1, 3, 1, 4, 1.0f, 0.75f}, {5, 1, 8, 1, 0.625f, 1.0f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
        std::string path = colourFixture("thin.jpg", r.w, r.h, 10, 200, 10);
        // Each size is loaded with and without mipmaps, since a side of one texel cannot be halved
        // further while the other side still can.
        for (unsigned flags : {0u, VORT_NOMIPMAP}) {
            Texture *texture = vortLoadTexture(path.c_str(), nullptr, nullptr, 1.0f, 1.0f, 1.0f, flags);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width, r.glW);
            EXPECT_EQ(texture->height, r.glH);
            EXPECT_FLOAT_EQ(texture->sScale, r.s);
            EXPECT_FLOAT_EQ(texture->tScale, r.t);
            int w = 0;
            std::vector<unsigned char> image = readLevel(texture->name, 0, &w);
            EXPECT_EQ(w, r.glW);
            expectTexel(&image[0], 10, 200, 10, 255, 8);
        }
    }
}

TEST(LoadTexture, GreyscalePictureLoadsAsGrey)
{
    openTextureContext();
    std::string path = fixturePath("grey.jpg");
    writeJpeg(path, 16, 16, 1, [](int, int, unsigned char *s) { s[0] = 128; });
    MessageCatcher catcher;
    Texture *texture = vortLoadTexture(path.c_str(), nullptr, nullptr, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
    // The picture has a single channel, and loading it must not produce a message.
    EXPECT_TRUE(catcher.texts().empty());
    ASSERT_NE(texture, nullptr);
    std::vector<unsigned char> image = readLevel(texture->name, 0);
    expectTexel(&image[(8 * 16 + 8) * 4], 128, 128, 128, 255, 2);
}

// Ink amounts stored plainly, and inverted as writers with an Adobe segment store them.
TEST(CmykPictures, InkTurnsIntoLight)
{
    // Four ink bytes, whether they are stored inverted, and the expected light. Each channel is
    // (255 - ink) x (255 - black) / 255: for 0, 128, 255, 51 that gives 204, 102 and 0. The last
    // row holds the same inks inverted and must give the same colour.
    struct Case {
        unsigned char cmyk[4];
        int inverted;
        unsigned char rgb[3];
    } cases[] = {
        {{0, 0, 0, 0}, 0, {255, 255, 255}},
        {{255, 0, 0, 0}, 0, {0, 255, 255}},
        {{0, 0, 0, 255}, 0, {0, 0, 0}},
        {{0, 128, 255, 51}, 0, {204, 102, 0}},
        {{255, 255, 255, 255}, 1, {255, 255, 255}},
        {{255, 127, 0, 204}, 1, {204, 102, 0}},
    };
    for (const Case &c : cases) {
        unsigned char rgb[3];
        // Converts a single pixel in memory, so this test needs no GL context.
        vortCmykToRgb(c.cmyk, rgb, 1, c.inverted);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(rgb[i], c.rgb[i], 1) << "channel " << i << " of " << (int)c.cmyk[0] << "," << (int)c.cmyk[1]
                                             << "," << (int)c.cmyk[2] << "," << (int)c.cmyk[3];
    }
}

// A stand-in slide saved in CMYK by ImageMagick decodes to the colours of the RGB original.
TEST(CmykPictures, ImageMagickCmykLoadsLikeItsOriginal)
{
    std::string cmykPath = fixturePath("cmyk.jpg");
    // Needs ImageMagick's convert on the path, and a working directory from which data/chart.jpg
    // can be found.
    std::string command = "convert data/chart.jpg -colorspace CMYK -quality 95 " + cmykPath;
    ASSERT_EQ(std::system(command.c_str()), 0);
    int w = 0, h = 0, cw = 0, ch = 0;
    unsigned char *rgb = vortDecodeJpeg("data/chart.jpg", &w, &h);
    unsigned char *cmyk = vortDecodeJpeg(cmykPath.c_str(), &cw, &ch);
    ASSERT_NE(rgb, nullptr);
    ASSERT_NE(cmyk, nullptr);
    // The loop below walks both buffers with the size of the first, so a difference in size has to
    // stop the test here.
    ASSERT_EQ(cw, w);
    ASSERT_EQ(ch, h);
    double total = 0.0;
    for (size_t i = 0; i < (size_t)w * h * 3; i++)
        total += std::abs(rgb[i] - cmyk[i]);
    // Both pictures have been through lossy compression and one through a change of colour space
    // as well, so the mean difference is limited rather than each pixel.
    EXPECT_LT(total / ((double)w * h * 3), 4.0) << "mean difference per channel";
    // The decoder hands over a buffer that the caller releases with free.
    free(rgb);
    free(cmyk);
}

TEST(LoadTexture, CreationKeepsOnlyNoMipmapAndCubeMap)
{
    openTextureContext();
    std::string path = colourFixture("flags.jpg", 4, 4, 1, 2, 3);
    struct {
        // The flags passed in and those that must remain in the texture. Filter, wrap, coordinate
        // generation and render-state bits are dropped at creation.
        unsigned given, kept;
    } rows[] = {
        {VORT_CLAMP, 0},
        {VORT_NEAREST | VORT_CLAMP | VORT_NOMIPMAP, VORT_NOMIPMAP},
        {VORT_CUBEMAP | VORT_TRILINEAR | VORT_SPHEREMAP, VORT_CUBEMAP},
        {VORT_ADD | VORT_NOCULL | VORT_NOMIPMAP | VORT_CUBEMAP, VORT_NOMIPMAP | VORT_CUBEMAP},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.given);
        // The three ways of creating a texture must mask the flags alike, so each row goes through
        // all of them.
        EXPECT_EQ(vortLoadTexture(path.c_str(), nullptr, nullptr, 1.0f, 1.0f, 1.0f, r.given)->flags, r.kept);
        EXPECT_EQ(vortColourTexture(2, 2, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, r.given)->flags, r.kept);
        EXPECT_EQ(vortNoiseTexture(2, 2, r.given)->flags, r.kept);
    }
}

TEST(LoadTexture, FailuresAreReportedAndGiveTheTextureUp)
{
    openTextureContext();
    std::string good = colourFixture("good.jpg", 16, 16, 9, 9, 9);
    std::vector<unsigned char> bytes = readBytes(good);
    std::string truncated = fixturePath("truncated.jpg");
    // The first 20 bytes keep the start of a valid JPEG, so the file is recognised and fails later
    // than the plain text file does.
    writeBytes(truncated, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 20));
    std::string text = fixturePath("text.jpg");
    writeBytes(text, std::vector<unsigned char>{'n', 'o', 't', ' ', 'J', 'P', 'E', 'G'});
    std::string other = colourFixture("other.jpg", 8, 16, 9, 9, 9);
    std::string missing = fixturePath("missing.jpg");
    // A damaged header claiming 65000 x 65000: the size bytes of the frame header are rewritten.
    std::string huge = fixturePath("huge.jpg");
    writeBytes(huge, withClaimedSize(bytes, 65000, 65000));
    // The pointers refer to the strings above, which have to outlive the table. A null entry means
    // that no such picture is given.
    struct {
        const char *colour, *alpha;
        std::string message;
    } rows[] = {
        {missing.c_str(), nullptr, "error opening file: " + missing},
        {good.c_str(), missing.c_str(), "error opening file: " + missing},
        {nullptr, nullptr, "stoopid"},
        {truncated.c_str(), nullptr, "error reading JPEG file " + truncated + ": "},
        {text.c_str(), nullptr, "error reading JPEG file " + text + ": Not a JPEG file"},
        {good.c_str(), other.c_str(), good + " is 16x16 but its alpha picture " + other + " is 8x16"},
        {huge.c_str(), nullptr, "error reading JPEG file " + huge + ": picture of 65000x65000 is larger than 16384"},
    };
    // Lets the loader return after a fatal message, so that one test can go through all the
    // failures.
    Override override;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.message);
        // A new catcher for each row, so the count of one message below covers this load alone.
        MessageCatcher catcher;
        int steps = vortLoadingSteps;
        EXPECT_EQ(vortLoadTexture(r.colour, r.alpha, nullptr, 1.0f, 1.0f, 1.0f, 0), nullptr);
        // An ASSERT, because the lines below read the first message and must not run on an empty
        // list.
        ASSERT_EQ(catcher.texts().size(), 1u);
        // Only the beginning is compared, since for the truncated file the wording after the file
        // name is left to the library.
        EXPECT_EQ(catcher.texts()[0].substr(0, r.message.size()), r.message);
        // A JPEG failure carries libjpeg's own text after the file name.
        EXPECT_NE(catcher.texts()[0].back(), ' ');
        // A load that fails must not move the loading count on.
        EXPECT_EQ(vortLoadingSteps, steps);
    }
}

// Under the override a sprite sheet with both pictures missing reports both, alpha first.
TEST(LoadTexture, BothMissingPicturesAreReported)
{
    // Neither file is created, and the test opens no GL context, so it relies on the load giving
    // up before it needs one.
    std::string colour = fixturePath("missing_c.jpg"), alpha = fixturePath("missing_a.jpg");
    Override override;
    MessageCatcher catcher;
    EXPECT_EQ(vortLoadTexture(colour.c_str(), alpha.c_str(), nullptr, 1.0f, 1.0f, 1.0f, 0), nullptr);
    EXPECT_EQ(catcher.texts(),
              (std::vector<std::string>{"error opening file: " + alpha, "error opening file: " + colour}));
}

static void loadCorrupt(const std::string &path)
{
    // The opposite of the other failure tests: without the override the fatal message has to end
    // this process.
    unsetenv("FUCK_VORT");
    // The death test matches what the child writes to stderr, so the message is sent there. The
    // sink is a lambda without captures.
    vortMessageSink = [](VortMessageKind, const char *text) { fprintf(stderr, "caught: %s\n", text); };
    vortLoadTexture(path.c_str(), nullptr, nullptr, 1.0f, 1.0f, 1.0f, 0);
    // Reached only if the load returns. Status 5 then fails the test, which expects 1.
    exit(5);
}

// libjpeg's own handler would exit with a failure status and no message box; ours takes the
// fatal road (status 1, display restored) with the library's text.
TEST(LoadTextureDeathTest, CorruptFileTakesTheFatalRoad)
{
    std::string path = fixturePath("corrupt.jpg");
    // A start-of-image marker and a frame header whose length is 2. The length counts its own two
    // bytes, so it leaves no room for the size fields a frame header must have.
    writeBytes(path, std::vector<unsigned char>{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0x00, 0x00});
    EXPECT_EXIT(loadCorrupt(path), testing::ExitedWithCode(1), "caught: error reading JPEG file .*corrupt.jpg: .+");
}

TEST(GeneratedTextures, NoiseIsGreyAndFollowsTheSeed)
{
    openTextureContext();
    vortRandSeed = 1234;
    Texture *first = vortNoiseTexture(8, 8, VORT_NOMIPMAP);
    // The seed is set again because making the first texture has moved it on; without this the two
    // pictures would differ.
    vortRandSeed = 1234;
    // Created with mipmaps, unlike the first, so equal level 0 images also show that the flag does
    // not affect the noise.
    Texture *second = vortNoiseTexture(8, 8, 0);
    std::vector<unsigned char> a = readLevel(first->name, 0), b = readLevel(second->name, 0);
    EXPECT_EQ(a, b);
    int distinct = 0;
    for (int i = 0; i < 64; i++) {
        EXPECT_EQ(a[i * 4], a[i * 4 + 1]);
        EXPECT_EQ(a[i * 4], a[i * 4 + 2]);
        // Counts the texels that differ from the first one, so that a flat picture does not pass
        // for noise.
        distinct += a[i * 4] != a[0];
    }
    EXPECT_GT(distinct, 0);
    glBindTexture(GL_TEXTURE_2D, second->name);
    // 8 halved three times is 1: the texture without VORT_NOMIPMAP has its full chain.
    EXPECT_EQ(levelWidth(3), 1);
}

TEST(GeneratedTextures, ColourAndBlankFillEveryTexel)
{
    openTextureContext();
    Texture *colour = vortColourTexture(4, 2, 10, 20, 30, 40, 0.5f, 0.25f, 2.0f, VORT_NOMIPMAP);
    // Eight texels of four bytes, compared exactly, as no JPEG is involved.
    EXPECT_EQ(readLevel(colour->name, 0), std::vector<unsigned char>({10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40,
                                                                      10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40,
                                                                      10, 20, 30, 40, 10, 20, 30, 40}));
    EXPECT_FLOAT_EQ(colour->sScale, 0.5f);
    EXPECT_FLOAT_EQ(colour->tScale, 0.25f);
    EXPECT_FLOAT_EQ(colour->rScale, 2.0f);
    // Sizes of 0 and below are raised to 1, so the result is one empty texel.
    Texture *blank = vortBlankTexture(0, -3, 1.0f, 1.0f, 1.0f, 0);
    EXPECT_EQ(blank->width, 1);
    EXPECT_EQ(blank->height, 1);
    EXPECT_EQ(readLevel(blank->name, 0), std::vector<unsigned char>(4, 0));
}

// Screen textures for a display, restored afterwards.
struct ScreenCase {
    int screenW, screenH;
    // The share of the screen height that the picture takes. It enters the t scale: 768 x 0.75 =
    // 576 rows in a texture of 1024 give 0.5625.
    float letterbox;
    int texW, texH;
    float s, t;
    // How many levels the chain must have, and below it the size of the last one, which is not
    // compared when the chain is empty.
    int chainLevels;
    int lastW, lastH;
};

TEST(ScreenTextures, SizesFollowTheDisplay)
{
    openTextureContext();
    // The first row traced: 1280 rounds up to 2048 and 1280 / 2048 = 0.625. Level 9 is then 2048
    // >> 9 = 4 wide and 1024 >> 9 = 2 high, which makes ten levels.
    const ScreenCase cases[] = {
        {1280, 1024, 0.75f, 2048, 1024, 0.625f, 0.75f, 10, 4, 2},
        {1024, 768, 0.75f, 1024, 1024, 1.0f, 0.5625f, 9, 4, 4},
        {1024, 768, 0.6666667f, 1024, 512, 1.0f, 1.0f, 9, 4, 2},
        {2, 2, 1.0f, 2, 2, 1.0f, 1.0f, 0, 0, 0},
        // A one-pixel screen side, which vortNextPow2 turns into 0, still gets a one-texel texture.
        {1, 1, 1.0f, 1, 1, 1.0f, 1.0f, 0, 0, 0},
        // A wide strip halves its height to nothing first: the chain stops at the last whole level.
        {4000, 256, 0.75f, 4096, 256, 4000.0f / 4096, 0.75f, 9, 16, 1},
        // 4K at 16:9: each 4096 x 4096 level 0 alone is twice the scratch arena.
        {3840, 2160, 1.0f, 4096, 4096, 0.9375f, 2160.0f / 4096, 11, 4, 4},
    };
    int saved[4] = {vortScreenWidth, vortScreenHeight, vortScreenTexWidth, vortScreenTexHeight};
    float savedLetterbox = vortLetterbox;
    for (const ScreenCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " " << c.letterbox);
        vortDisplay.width = c.screenW;
        vortDisplay.height = c.screenH;
        vortDisplay.letterbox = c.letterbox;
        // Has to run after the display fields are set and before the textures are made, because
        // the two creation calls below take their sizes from what it works out.
        vortSizeScreenTextures();
        Texture *screen = vortScreenTexture();
        EXPECT_EQ(screen->width, c.texW);
        EXPECT_EQ(screen->height, c.texH);
        EXPECT_FLOAT_EQ(screen->sScale, c.s);
        EXPECT_FLOAT_EQ(screen->tScale, c.t);
        EXPECT_EQ(screen->flags, VORT_CLAMP | VORT_NOMIPMAP);
        glBindTexture(GL_TEXTURE_2D, screen->name);
        EXPECT_EQ(levelWidth(0), c.texW);
        TextureChain *chain = vortTextureChain();
        // An ASSERT, because the loop and the last checks index the levels by this count.
        ASSERT_EQ(chain->count, c.chainLevels);
        for (int i = 0; i < chain->count; i++) {
            const Texture &level = chain->levels[i];
            EXPECT_EQ(level.width, c.texW >> i);
            EXPECT_EQ(level.height, c.texH >> i);
            // Halving shrinks the picture and its padding alike, so the used share is the same at
            // all levels.
            EXPECT_FLOAT_EQ(level.sScale, c.s);
            EXPECT_FLOAT_EQ(level.tScale, c.t);
            EXPECT_EQ(level.flags, VORT_NOMIPMAP);
            // levelHeight asks GL about the bound texture, so this compares the real image with
            // the size the struct claims.
            glBindTexture(GL_TEXTURE_2D, level.name);
            EXPECT_EQ(levelHeight(0), level.height);
        }
        // A chain without levels, as for the 2 x 2 screen, has no last element; the index would be
        // -1.
        if (chain->count) {
            EXPECT_EQ(chain->levels[chain->count - 1].width, c.lastW);
            EXPECT_EQ(chain->levels[chain->count - 1].height, c.lastH);
        }
    }
    // Puts back all five fields, the texture sizes included, so that later tests in this process
    // see the display they started with.
    vortDisplay.width = saved[0];
    vortDisplay.height = saved[1];
    vortDisplay.texWidth = saved[2];
    vortDisplay.texHeight = saved[3];
    vortDisplay.letterbox = savedLetterbox;
}
