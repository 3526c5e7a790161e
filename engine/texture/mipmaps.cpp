// The filtered mipmap chain of generated textures. Colour is filtered squared (linear light for a
// display gamma of 2) so averaging keeps bright detail; alpha as stored. Planes come from scratch.
#include "texture/mipmaps.h"

#include "app/scratch.h"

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
        // sin(a) / a is taken at double precision and rounded once.
        float sinc = a < 0.0001f ? 1.0f : (float)(std::sin((double)a) / a);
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
    for (int i = 0; i < count; i++) {
        float v = (float)(source[i * step] * (1.0 / 255.0));
        out[i] = square ? v * v : v;
    }
}

// Halves one line of count samples spaced stride apart: sample j is the full convolution (samples
// outside the line count as zero) at 8 + 2j, gathered in work first because dst may be the line
// itself. The taps are summed in the order the pass walks them, which sets the float rounding: the
// vertical pass goes tap by tap (first tap first), the horizontal pass source sample by source
// sample (last tap first).
static void halveLine(const float *line, int count, int stride, float *dst, int dstStride, float *work,
                      const float weights[TAPS], bool lastTapFirst)
{
    for (int j = 0; j < count / 2; j++) {
        float sum = 0.0f;
        for (int i = 0; i < TAPS; i++) {
            int tap = lastTapFirst ? TAPS - 1 - i : i;
            int m = CENTRE + 2 * j - tap;
            if (m >= 0 && m < count)
                sum += weights[tap] * line[m * stride];
        }
        work[j] = sum;
    }
    for (int j = 0; j < count / 2; j++)
        dst[j * dstStride] = work[j];
}

// Negative values, the square root of a negative value included, give 0.
static unsigned char toByte(float v, int colour)
{
    double scaled = (colour ? std::sqrt((double)v) : v) * 255.9;
    if (!(scaled > 0.0))
        return 0;
    return scaled > 255.0 ? 255 : (unsigned char)scaled;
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
            halveLine(plane + x, h, w, plane + x, w, work, weights, false);
    }
    int newW = w;
    if (w >= 2) {
        newW = w / 2;
        for (int row = 0; row < newH; row++)
            halveLine(plane + row * w, w, 1, plane + row * newW, 1, work, weights, true);
    }
    for (int i = 0; i < newW * newH; i++)
        pixels[i * 4 + channel] = toByte(plane[i], colour);
}

void vortUploadLevel(int level, int w, int h, const unsigned char *pixels)
{
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void vortBuildMipmaps(int width, int height, unsigned char *pixels)
{
    void *mark = vortTempAlloc(0);
    float weights[TAPS];
    vortMipmapKernel(weights);
    float *plane = (float *)vortTempAlloc((size_t)width * height * sizeof(float));
    // One halved line at a time.
    float *work = (float *)vortTempAlloc((size_t)(width > height ? width : height) / 2 * sizeof(float));
    vortUploadLevel(0, width, height, pixels);
    int w = width, h = height;
    for (int level = 1; w > 1 || h > 1; level++) {
        for (int channel = 0; channel < 4; channel++)
            filterChannel(pixels, w, h, channel, plane, work, weights);
        w = w >= 2 ? w / 2 : w;
        h = h >= 2 ? h / 2 : h;
        vortUploadLevel(level, w, h, pixels);
    }
    vortTempFree(mark);
}
