// The filtered mipmap chain of generated textures. Colour is filtered squared (linear light for a
// display gamma of 2) so averaging keeps bright detail; alpha as stored. Planes come from scratch.
#include "texture/mipmaps.h"

#include "particles/scratch.h"

#include <GL/gl.h>
#include <cmath>

constexpr int TAPS = 16;
// Output sample j lies between source samples 2j and 2j + 1: work index 8 + 2j.
constexpr int CENTRE = 8;

void vortMipmapKernel(float weights[TAPS])
{
    float sum = 0.0f;
    for (int i = 0; i < TAPS; i++) {
        double u = i - 7.5;
        float a = std::fabs((float)(u * M_PI / 2.2));
        float sinc = a < 0.0001f ? 1.0f : (float)(std::sin(a) / a);
        float window = (float)std::cos(u * M_PI / 16.0);
        window *= window;
        weights[i] = sinc * window * window;
        sum += weights[i];
    }
    float scale = 1.0f / sum;
    for (int i = 0; i < TAPS; i++)
        weights[i] *= scale;
}

void vortRowToLinear(float *out, const unsigned char *source, int step, int count, int square)
{
    const float toUnit = 1.0f / 255.0f;
    for (int i = 0; i < count; i++) {
        float v = source[i * step] * toUnit;
        out[i] = square ? v * v : v;
    }
}

// Halves one line of count samples spaced stride apart: a full convolution into work (samples
// outside the line count as zero), then every second sample into dst. dst may be the line itself.
static void halveLine(const float *line, int count, int stride, float *dst, int dstStride, float *work,
                      const float weights[TAPS])
{
    for (int i = 0; i < count + TAPS; i++)
        work[i] = 0.0f;
    for (int tap = 0; tap < TAPS; tap++)
        for (int m = 0; m < count; m++)
            work[tap + m] += weights[tap] * line[m * stride];
    for (int j = 0; j < count / 2; j++)
        dst[j * dstStride] = work[CENTRE + 2 * j];
}

// Negative values, the square root of a negative value included, give 0.
static unsigned char toByte(float v, int colour)
{
    float scaled = (colour ? std::sqrt(v) : v) * 255.9f;
    if (!(scaled > 0.0f))
        return 0;
    return scaled > 255.0f ? 255 : (unsigned char)scaled;
}

// One channel of the next level: the w x h image becomes w' x h' packed from the start of the
// buffer. Only this channel's bytes are written, so later channels still read their old samples.
static void filterChannel(unsigned char *pixels, int w, int h, int channel, float *plane, float *work,
                          const float weights[TAPS])
{
    int colour = channel < 3;
    for (int row = 0; row < h; row++)
        vortRowToLinear(plane + row * w, pixels + row * w * 4 + channel, 4, w, colour);
    int newH = h;
    if (h >= 2) {
        newH = h / 2;
        for (int x = 0; x < w; x++)
            halveLine(plane + x, h, w, plane + x, w, work, weights);
    }
    int newW = w;
    if (w >= 2) {
        newW = w / 2;
        for (int row = 0; row < newH; row++)
            halveLine(plane + row * w, w, 1, plane + row * newW, 1, work, weights);
    }
    for (int i = 0; i < newW * newH; i++)
        pixels[i * 4 + channel] = toByte(plane[i], colour);
}

static void uploadLevel(int level, int w, int h, const unsigned char *pixels)
{
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void vortBuildMipmaps(int width, int height, unsigned char *pixels)
{
    void *mark = vortTempAlloc(0);
    float weights[TAPS];
    vortMipmapKernel(weights);
    float *plane = (float *)vortTempAlloc((size_t)width * height * sizeof(float));
    // One line at a time: the longer side plus the kernel's spill.
    float *work = (float *)vortTempAlloc(((size_t)(width > height ? width : height) + TAPS) * sizeof(float));
    uploadLevel(0, width, height, pixels);
    int w = width, h = height;
    for (int level = 1; w > 1 || h > 1; level++) {
        for (int channel = 0; channel < 4; channel++)
            filterChannel(pixels, w, h, channel, plane, work, weights);
        w = w >= 2 ? w / 2 : w;
        h = h >= 2 ? h / 2 : h;
        uploadLevel(level, w, h, pixels);
    }
    vortTempFree(mark);
}
