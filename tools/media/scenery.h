// Shapes and effects shared by the slides and the clips: silhouettes of pump jacks, bombers,
// helicopters, people and rigs, the invented flag, fire, smoke, explosions, skies and film grain.
#pragma once

#include "canvas.h"
#include "noise.h"

// Colour of fire for a heat value 0 (black) ... 1 (white hot).
Rgb fireRamp(float heat);

// Sky from zenith to horizon (y = horizon) and a sun glow; below the horizon is left untouched.
void drawSky(Canvas &canvas, float horizon, Rgb zenith, Rgb low);
void drawSun(Canvas &canvas, Vec2 centre, float radius, Rgb colour);
// Soft clouds from a noise field: density above `cover` shows, lit from below with `light`.
void drawClouds(Canvas &canvas, const NoiseField &noise, float top, float bottom, float cover, Rgb shade, Rgb light,
                float drift);
void addGrain(Canvas &canvas, uint64_t seed, float amount);
void darkenEdges(Canvas &canvas, float strength);

// Pump jack standing on `base` (ground point below the samson post); height ~ 1.6 * size.
void drawPumpJack(Canvas &canvas, Vec2 base, float size, float phase, Rgb colour);
// Bomber seen from the side, nose toward +x (mirrored when size < 0), pitched by `pitch` radians.
void drawBomber(Canvas &canvas, Vec2 centre, float size, float pitch, Rgb colour);
// Helicopter seen from the side, nose toward +x; rotorPhase turns the blade blur.
void drawHelicopter(Canvas &canvas, Vec2 centre, float size, float rotorPhase, Rgb colour);
// Standing figure with its feet at `feet`; arm 0 ... 1 raises the right arm, sign draws a placard.
void drawPerson(Canvas &canvas, Vec2 feet, float height, float arm, bool sign, Rgb colour);
// Offshore platform: legs in the water at `waterline`, deck, derrick, crane and a flare boom.
void drawOffshoreRig(Canvas &canvas, float centreX, float waterline, float size, Rgb colour);
void drawDerrick(Canvas &canvas, Vec2 base, float width, float height, Rgb colour, float lineWidth);

// The invented banner of the show: navy, orange band, black drop in a white disc. u, v in 0 ... 1.
Rgb flagColour(float u, float v);

// Flame tongue rising from `base`: noise-driven heat blended additively.
void drawFlame(Canvas &canvas, const NoiseField &noise, Vec2 base, float width, float height, float time,
               float intensity);
// Smoke column rising from `base` and bending with the wind; opacity 0 ... 1.
void drawSmoke(Canvas &canvas, const NoiseField &noise, Vec2 base, float width, float height, float time, float wind,
               Rgb colour, float opacity);
// Fireball of radius r at age 0 (flash) ... 1 (dark smoke); `seed` picks its own turbulence.
void drawExplosion(Canvas &canvas, const NoiseField &noise, Vec2 centre, float radius, float age, float seed);
