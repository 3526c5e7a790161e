// How the glow looks: the blur's ring and brightness, and the tint, gain and level that follow the
// music. Relies on the cue sheet and the numeric helpers.
#include "show/glow_look.h"

#include "render/numeric.h"
#include "show/cues.h"

// The blur's ring: its radius in texels, its taps and the square passes of the first level.
static constexpr float GLOW_RADIUS = 2.0f;
static constexpr int GLOW_TAPS = 5;
static constexpr int GLOW_SQUARE_PASSES = 0;
// The brightness the chain is added at.
static constexpr float GLOW_ALPHA = 1.0f;
// With reduced flashing the bursts and the flashes' glow are added at this share of their strength.
static constexpr float GLOW_GENTLE_BURST = 0.25f;

GlowLook showGlowLook(float t, float pump, float flash, const float *s, bool gentle)
{
    GlowLook look{GLOW_RADIUS, GLOW_TAPS, GLOW_SQUARE_PASSES, {}, showGlowLevel(t, pump), GLOW_ALPHA};
    showGlowColour(t, pump, flash, s, look.tint, gentle);
    return look;
}

float showGlowGain(float t, float flash, const float *s, bool gentle)
{
    float e = 0.0f, k = 1.0f;
    if (t >= CUE_DROP && t < 12.5f)
        e = 1.0f - 2.0f * (t - CUE_DROP);
    if (t >= CUE_BREAK && t < 21.5f) {
        k = 0.5f;
        e = 1.0f - (t - CUE_BREAK);
    }
    if (t >= 25.875f && t < CUE_FLASHES)
        e = 1.0f - 8.0f * (t - 25.875f);
    if (t >= CUE_BLAST && t < CUE_QUOTE)
        e = 1.0f - 4.0f * (t - CUE_BLAST);
    float f2 = flash * flash;
    float bursts = 20.0f * k * e * e + 15.0f * f2 * f2 * flash;
    return 0.3f * (0.5f * s[0] + s[1] + 2.0f * s[2] + 4.0f * s[3]) + 0.2f +
           (gentle ? GLOW_GENTLE_BURST * bursts : bursts);
}

void showGlowColour(float t, float pump, float flash, const float *s, float colour[4], bool gentle)
{
    float g = showGlowGain(t, flash, s, gentle);
    float z = vortEase((t - CUE_BLAST) / 2.0f);
    colour[0] = 0.75f * vortClamp01(pump + 0.25f) * (z + g);
    colour[1] = 0.75f * vortClamp01(1.5f * pump + 0.15f) * (0.75f * z + g);
    colour[2] = 0.75f * vortClamp01(2.0f * pump + 0.05f) * (0.5f * z + g);
    colour[3] = 1.0f;
}

float showGlowLevel(float t, float pump)
{
    return pump + 0.25f * vortEase(t - CUE_QUOTE);
}
