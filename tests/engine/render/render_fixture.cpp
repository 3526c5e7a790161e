// The render tests' shared context, pixel helpers and hand-made textures.
#include "tests/engine/render/render_fixture.h"

#include "host/startup.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "render/texture.h"

#include <GL/gl.h>
#include <cstdlib>

// Runs before each test on this fixture. The context has to be current before the reset, which
// makes GL calls. The letterbox of 0.75 gives the band the helpers below rely on: 768 * 0.75 = 576
// rows, with 96 left over on either side.
void RenderGL::SetUp()
{
    openTestContext(SCREEN_W, SCREEN_H);
    vortDisplay.letterbox = 0.75f;
    vortDisplay.aspect = 4.0f / 3.0f;
    vortShowStarted = 0;
    vortResetState(nullptr);
}

void RenderGL::TearDown()
{
    // A test may have left a render target set, perhaps one on its own stack, so it is dropped
    // before the next test.
    vortSetRenderTarget(nullptr);
    // GL keeps an error until it is asked for, so this catches one raised anywhere in the test.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

void paintAll(float r, float g, float b, float a)
{
    // glClear is not limited by the viewport. Setting it leaves a full-window viewport behind,
    // which tests use to see whether the code under test sets its own.
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

int pictureX(float x)
{
    // -1 gives 0 and 0 gives 512, but 1 gives 1024, one past the last column.
    return (int)((x + 1.0f) * 0.5f * SCREEN_W);
}

int pictureY(float y)
{
    // -1 gives 96 and 0 gives 384, while 1 gives 672, the first row above the picture.
    return PICTURE_Y + (int)((y + 1.0f) * 0.5f * PICTURE_H);
}

testing::AssertionResult pixelIs(int x, int y, int r, int g, int b)
{
    Pixel p = readPixel(x, y);
    if (abs(p.r - r) <= 2 && abs(p.g - g) <= 2 && abs(p.b - b) <= 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << p.r << ", " << p.g << ", "
                                       << p.b << "), expected (" << r << ", " << g << ", " << b << ")";
}

// Makes a square RGBA texture and leaves it bound. The callers keep the result in a static and
// never free it.
static Texture *makeTexture(int size, const unsigned char *rgba, float scale)
{
    Texture *texture = new Texture{0, scale, scale, 1.0f, size, size, VORT_NOMIPMAP};
    glGenTextures(1, &texture->name);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    // The default minifying filter needs mipmaps, and with level 0 alone the texture would count
    // as incomplete. Nearest sampling also keeps the padding colour from bleeding into the used
    // texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

Texture *quadrantTexture()
{
    // Made on the first call, which therefore needs a current context, and shared from then on.
    static Texture *texture = nullptr;
    if (texture)
        return texture;
    const unsigned char red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255}, blue[4] = {0, 0, 255, 255},
                        white[4] = {255, 255, 255, 255}, magenta[4] = {255, 0, 255, 255};
    const unsigned char *used[2][2] = {{red, green}, {blue, white}};
    unsigned char pixels[4][4][4];
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++) {
            // The range test comes first, so used is not indexed beyond its 2 x 2 entries. Row 1,
            // column 0 is blue; row 2, column 0 is already padding.
            const unsigned char *texel = row < 2 && column < 2 ? used[row][column] : magenta;
            for (int c = 0; c < 4; c++)
                pixels[row][column][c] = texel[c];
        }
    texture = makeTexture(4, &pixels[0][0][0], 0.5f);
    return texture;
}

Texture *whiteTexture()
{
    static Texture *texture = nullptr;
    if (!texture) {
        unsigned char pixels[2 * 2 * 4];
        for (unsigned char &c : pixels)
            c = 255;
        texture = makeTexture(2, pixels, 1.0f);
    }
    return texture;
}
