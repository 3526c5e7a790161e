// Test support for the texture tests: context, JPEG fixtures (compressed here with libjpeg so no
// binary fixture is committed), and texture read-back.
#include "tests/engine/texture/texture_support.h"

#include "render/screen_quads.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <unistd.h>

// Gives the tests one GL context per process, files in a temporary folder and texture levels as
// bytes. openTextureContext has to run before any of the GL queries. levelWidth and levelHeight
// ask about the bound texture; readLevel binds its texture, sizes its buffer through them and
// leaves the texture bound for later queries. The -1 here doubles as the mark that no context has
// been opened yet.
static int stepsAtStartup = -1;

void openTextureContext()
{
    if (stepsAtStartup >= 0)
        return;
    openTestContext(256, 256);
    // Taken once, straight after startup, so later loads do not move the baseline.
    stepsAtStartup = vortLoadingSteps;
}

int loadingStepsAtStartup()
{
    return stepsAtStartup;
}

std::string fixturePath(const std::string &name)
{
    static std::string folder;
    if (folder.empty()) {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/vort-texture-XXXXXX";
        folder = mkdtemp(pattern);
    }
    return folder + "/" + name;
}

void writeJpeg(const std::string &path, int width, int height, int components,
               const std::function<void(int x, int y, unsigned char *sample)> &colour)
{
    FILE *file = fopen(path.c_str(), "wb");
    // A failed ASSERT returns from this helper only; the calling test records the failure and
    // carries on.
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // jpeg_set_defaults picks the file's colour space from this value, so it has to be set first;
    // the quality call then adjusts the tables those defaults set up.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row((size_t)width * components);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++)
            colour(x, y, &row[(size_t)x * components]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    fclose(file);
}

void writeBytes(const std::string &path, const std::vector<unsigned char> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::vector<unsigned char> readBytes(const std::string &path)
{
    std::vector<unsigned char> bytes;
    FILE *file = fopen(path.c_str(), "rb");
    // A file that cannot be opened gives the same empty result as an empty one.
    if (!file)
        return bytes;
    // An int keeps the byte 0xFF distinct from EOF.
    int c;
    while ((c = fgetc(file)) != EOF)
        bytes.push_back((unsigned char)c);
    fclose(file);
    return bytes;
}

int levelWidth(int level)
{
    // Stays 0 if GL rejects the query and writes nothing.
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    return w;
}

int levelHeight(int level)
{
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    return h;
}

std::vector<unsigned char> readLevel(unsigned name, int level, int *width, int *height)
{
    glBindTexture(GL_TEXTURE_2D, name);
    int w = levelWidth(level), h = levelHeight(level);
    // An undefined level has size 0 x 0 and yields an empty vector.
    std::vector<unsigned char> pixels((size_t)w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (width)
        *width = w;
    if (height)
        *height = h;
    return pixels;
}

bool near(int a, int b, int tolerance)
{
    return abs(a - b) <= tolerance;
}
