// The engine's shared numeric helpers: pi, a clamp to 0..1, one linear congruential generator, a
// cosine ease, a 16-unit periodic gate and a table sine. Pure; no GL.
#pragma once

#include <cstdint>

constexpr float VORT_PI = 3.14159265358979f;

// x held to 0..1 (a NaN passes through).
inline float vortClamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// Generator state; 0 at start. Scenes assign it to replay a fixed sequence.
extern uint32_t vortRandSeed;

// Advances the generator; the state's top 15 bits (0..32767).
int vortRand();
// Advances the generator; the state over 4292967296, so slightly above 1 for the top states.
float vortFrand();
// 0 below 0, 1 above 1, a cosine ramp between.
float vortEase(float x);
// Per 16 units: 0 for 7, rising over 1, 1 for 7, falling over 1.
float vortPulse16(float x);
// sin(2 pi x) from a 2048-entry table, linearly interpolated.
float vortSinTable(float x);
