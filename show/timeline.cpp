// The director's timeline: every window, ramp and weight of the show, in patterns, as pure
// functions. Relies only on the shared ease of the numeric helpers.
#include "show/timeline.h"

#include "render/numeric.h"

#include <cmath>

static const float PI = 3.14159265358979f;

float showFold(float x)
{
    return x <= 1.0f ? x : 2.0f - x;
}

// Inside (start, end), strictly: 1 - rate (t - start); elsewhere 0 (unless already set).
static void fallingRamp(float t, float start, float end, float rate, float *value)
{
    if (t > start && t < end)
        *value = 1.0f - rate * (t - start);
}

FlashCut showFlashCut(float t)
{
    // The first flash starts a quarter pattern before its cut-in, like the others, but at 26.
    static const float flashStarts[4] = {26.0f, 28.25f, 30.25f, 32.25f};
    static const float cutStarts[4] = {26.25f, 28.5f, 30.5f, 32.5f};
    static const float ends[4] = {26.5f, 28.75f, 30.75f, 32.75f};
    FlashCut result{0.0f, 0.0f};
    for (int i = 0; i < 4; i++) {
        fallingRamp(t, flashStarts[i], ends[i], 2.0f, &result.flash);
        fallingRamp(t, cutStarts[i], ends[i], 4.0f, &result.cutIn);
    }
    return result;
}

int showClipIndex(float t, float cutIn)
{
    int k = (int)(6.0f * t + (float)(int)t);
    if (t < 3.75f)
        return 0;
    if (t < 12.0f)
        return k % 2;
    if (t < 26.0f || cutIn == 0.0f)
        return k % 12;
    return 7;
}

float showStretch(const float *s)
{
    return 0.25f * vortEase(2.0f * s[2] + s[1] + 4.0f * s[3] - 6.0f);
}

float showPump(float t, float flash, const float *s)
{
    float w = t < 16.0f ? 2.0f * vortEase(6.0f * sinf(4.0f * PI * t) - 5.0f)
                        : 2.0f * vortEase(6.0f * sinf(8.0f * PI * t) - 3.0f);
    float p = (1.0f - flash) * (w + 0.1f * sinf(16.0f * PI * t)) * s[0];
    if (t < 3.0f)
        p += 0.5f;
    else if (t < 4.0f)
        p += 0.5f * (1.0f - (t - 3.0f));
    return p;
}

float showPumpBoost(float t, float pump, const float *s)
{
    if (t >= 12.0f)
        return pump;
    float swell = 0.7f + 0.3f * sinf(3.0f * PI * t + s[0]);
    if (t < 11.0f)
        return pump + 0.45f * swell;
    float u = t - 11.0f;
    return pump + 0.45f * swell * (1.0f - u * u);
}

bool showHelicopterCut(float t)
{
    bool cut = fmodf(t, 0.5f) < 0.125f || fmodf(t, 1.0f) >= 0.75f;
    bool window = (t >= 23.0f && t < 24.0f) || (t >= 25.0f && t < 25.5f) || (t >= 27.0f && t < 34.0f);
    return window && cut;
}

float showTankTime(float t, const float *s)
{
    return t + 0.15f * (0.0125f * s[0] - 0.015f * s[1] + 0.025f * s[2]);
}

bool showVideoLayersOn(float t)
{
    return t < 34.25f;
}

VideoLayer showVideoLayer(float cutIn, float pump)
{
    if (cutIn > 0.0f)
        return VideoLayer{cutIn, 0};
    return VideoLayer{0.5f * vortEase(1.5f * pump - 0.25f), 0x400};
}

DarkSlide showDarkSlide(float t, const float *s)
{
    return DarkSlide{(int)(16.0f * t) % 17, vortEase(s[3] * s[1] - 0.25f), 0.2f * sinf(3.0f * s[2]),
                     0.2f * cosf(2.0f * s[1])};
}

float showGrain(float t, const float *s)
{
    return 0.05f * s[2] + 0.05f * s[3] + 0.1f + 0.125f * (1.0f - vortEase(t / 12.0f));
}

float showSharpenThreshold(float t)
{
    if (t > 21.5f && t < 22.0f)
        return 4.0f;
    return 1.75f + 0.25f * sinf(PI * t / 2.0f);
}

float showSharpenContrast(float t)
{
    return vortEase(sinf(2.0f * PI * t));
}

static float clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

float showGlowGain(float t, float flash, const float *s)
{
    float e = 0.0f, k = 1.0f;
    if (t >= 12.0f && t < 12.5f)
        e = 1.0f - 2.0f * (t - 12.0f);
    if (t >= 20.5f && t < 21.5f) {
        k = 0.5f;
        e = 1.0f - (t - 20.5f);
    }
    if (t >= 25.875f && t < 26.0f)
        e = 1.0f - 8.0f * (t - 25.875f);
    if (t >= 34.5f && t < 34.75f)
        e = 1.0f - 4.0f * (t - 34.5f);
    float f2 = flash * flash;
    return 0.3f * (0.5f * s[0] + s[1] + 2.0f * s[2] + 4.0f * s[3]) + 0.2f + 20.0f * k * e * e +
           15.0f * f2 * f2 * flash;
}

void showGlowColour(float t, float pump, float flash, const float *s, float colour[4])
{
    float g = showGlowGain(t, flash, s);
    float z = vortEase((t - 34.5f) / 2.0f);
    colour[0] = 0.75f * clamp01(pump + 0.25f) * (z + g);
    colour[1] = 0.75f * clamp01(1.5f * pump + 0.15f) * (0.75f * z + g);
    colour[2] = 0.75f * clamp01(2.0f * pump + 0.05f) * (0.5f * z + g);
    colour[3] = 1.0f;
}

float showGlowLevel(float t, float pump)
{
    return pump + 0.25f * vortEase(t - 34.75f);
}

float showOpeningVideoAlpha(float t)
{
    return vortEase(1.5f * showFold(t / 1.5f) - 0.25f);
}

float showPumpVideoAlpha(float t, float pump)
{
    return 0.5f * vortEase(1.5f * pump - 0.5f) * vortEase(t - 0.25f);
}

float showSlideWallStart(float t, bool inFrame)
{
    if (t >= 6.0f && t < 8.0f)
        return 6.0f;
    if (inFrame && t >= 22.0f && t < 24.0f)
        return 22.0f;
    return -1.0f;
}

float showWallAlpha(float t, int i, int j, float g, const float *s)
{
    return (0.5f * s[1] + 0.5f * s[3] + 0.2f + 0.3f * sinf(8.0f * t + 0.3f * i + 0.3f * i * j)) * g;
}

int showWallSlide(float t, int i, int j, int n)
{
    // Each term is an integer added to a 32-bit float sum, so late in the show the sum rounds.
    float sum = 16.0f * t;
    sum += (float)std::abs((int)(20.0f * t * sinf(1.3f * j)));
    sum += (float)std::abs((int)(14.0f * t * cosf(1.4f * i)));
    sum += (float)std::abs((int)(3.0f * sinf(1.6f * i)));
    sum += (float)std::abs((int)(5.0f * cosf(1.21f * j)));
    sum += (float)n;
    return (int)sum % 17;
}

SlideShowMode showSlideShowMode(float ts)
{
    if (ts >= 20.5f && ts <= 21.0f)
        return SLIDES_NONE;
    if ((int)(8.0f * ts) % 8 == 4)
        return SLIDES_FLASH;
    bool on = (ts >= 4.0f && ts < 12.0f) || (ts >= 16.0f && ts < 20.0f) || (ts >= 23.0f && ts < 25.5f) ||
              ts >= 32.5f;
    if (!on)
        return SLIDES_NONE;
    return (int)(4.0f * ts) % 2 == 0 ? SLIDES_VERTICAL : SLIDES_HORIZONTAL;
}

int showFlashSlide(float ts)
{
    return (int)(16.0f * ts) % 17;
}

int showConveyorCards(float ts, SlideShowMode mode, ConveyorCard cards[4])
{
    float h = 2.0f * ts;
    float u = fmodf(h - 0.5f, 1.0f);
    float v = fmodf(h, 1.0f);
    if (mode == SLIDES_VERTICAL) {
        cards[0] = ConveyorCard{(int)ts % 17, 2, -0.5f, 3.0f * u - 1.5f};
        cards[1] = ConveyorCard{(int)(ts + 1.0f) % 17, 3, -0.5f, 3.0f * v - 1.5f};
        cards[2] = ConveyorCard{(int)(ts + 2.0f) % 17, 0, 0.5f, 1.5f - 3.0f * u};
        cards[3] = ConveyorCard{(int)(ts + 3.0f) % 17, 1, 0.5f, 1.5f - 3.0f * v};
        return 4;
    }
    if (mode == SLIDES_HORIZONTAL) {
        cards[0] = ConveyorCard{(int)ts % 17, 3, 2.0f * u - 1.0f, 0.0f};
        cards[1] = ConveyorCard{(int)(ts + 1.0f) % 17, 3, 2.0f * v - 1.0f, 0.0f};
        return 2;
    }
    return 0;
}

Caption showCaption(float t)
{
    for (int image = 0; image < 3; image++) {
        float start = 2.0f * image;
        if (t >= start && t < start + 2.0f)
            return Caption{image, vortEase(1.5f * showFold(t - start) - 0.25f), 0.66f, -0.5f};
    }
    if (t >= 34.75f && t < 36.75f)
        return Caption{3, vortEase(2.0f * showFold(1.5f * (t - 34.75f)) - 0.125f), 0.99f, -0.375f};
    return Caption{-1, 0.0f, 0.0f, 0.0f};
}
