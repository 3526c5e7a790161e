// The tank scene's per-call values: fades, pulses, fog, cameras, track and blast times, the
// helicopters overhead, flares and fire emitters. No GL; only the emitters draw from the shared
// generator.
#pragma once

#include "show/scene_values.h"

constexpr int TANK_FLARES = 5;

// The tank scene's animation time ta at music position t, shaken by the spectrum s.
float tankAnimationTime(float t, const float *s);

// The tank scene's fade: 1 until 35, down to 0 at 36.
float tankFade(float ta);
// The flash bump Fl: rises from 0 to 1 while F goes from 0 to 1/9, falls back to 0 at F = 1.
float tankFlashBump(float flash);
// The bar pulse A: 1 at each pattern start, 0 a quarter pattern later; off after 34.25 but for
// one more ramp from 34.5 to 35.
float tankBarPulse(float ta);
// The fog colour, which is also the background and, doubled, the sky's tint.
void tankFogColour(float ta, float flash, float colour[4]);
// The light the tank's shadow is cast from; it widens for the end.
Camera tankLightCamera(float ta);

// The view cameras C1 to C8, indexed by their names, with every adjustment applied, and the fog end
// factor (1.0, or 0.2 while the cameras jump up).
enum TankCamera { TANK_C1, TANK_C2, TANK_C3, TANK_C4, TANK_C5, TANK_C6, TANK_C7, TANK_C8 };
void tankViewCameras(float ta, float flash, const float *s, Camera cameras[8], float *fogEndFactor);
// The view camera of the moment.
TankCamera tankCameraChoice(float ta, float flash);

// Track time of the tank, from the flash level rather than the bump so callers need not chain.
float tankTrackTime(float ta, float flash);
// How long the tank's boxes have been flying: down to 0 during the intro, 0, then the blast.
float tankBlastTime(float ta);
// The extra fire strength V of the blast, 1 at 34.5 falling to 0 at 35.5.
float tankBurst(float ta);
// The fire's gravity and size scale.
float tankFireGravity(float ta, float flash);
float tankFireSize(float ta, float flash);
// The two helicopters crossing overhead: whether they fly, and their translations.
int tankHelicoptersFly(float ta);
void tankHelicopterPositions(float ta, float positions[2][3]);

// The flares: 1 and their arrays filled, with u the strength of the draw, when they burn; 0 when
// they are off.
int tankFlares(float ta, float flash, float positions[TANK_FLARES][3], float rotations[TANK_FLARES],
               float sizes[TANK_FLARES], float colours[TANK_FLARES][4], float *u);

// The tank fire of one call: its 24 emitters as the fire system reads them, and the wind along z
// they burn in.
struct TankFire {
    int kinds[SCENE_EMITTERS];
    float life[SCENE_EMITTERS];
    float positions[SCENE_EMITTERS][3];
    float velocities[SCENE_EMITTERS][3];
    float windZ;
};
// The fire for this call, three generator draws per emitter.
TankFire tankFireEmitters(float ta, float flash);

