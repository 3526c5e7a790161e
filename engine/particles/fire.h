// The fire and smoke system: 24 emitters of 1000 particles each, advanced by music time and
// drawn through the sprite particle renderer. Relies on the shared generator and the particle
// renderer; owns the time step and sprite sheet the show hands it.
#pragma once

#include "render/view.h"

struct SpriteSheet;

constexpr int VORT_FIRE_EMITTERS = 24;
constexpr int VORT_FIRE_PER_EMITTER = 1000;
constexpr int VORT_FIRE_PARTICLES = VORT_FIRE_EMITTERS * VORT_FIRE_PER_EMITTER;

// Particle kinds.
constexpr int VORT_FIRE_SMOKE = 0;
constexpr int VORT_FIRE_FLAME = 2;
constexpr int VORT_FIRE_BURST = 55;

// Emitter kinds: bursts only, smoke only; any other value gives flames with some smoke.
constexpr int VORT_EMIT_BURSTS = 0;
constexpr int VORT_EMIT_SMOKE = 2;

// The ground plane flames and bursts settle on.
constexpr float VORT_FIRE_GROUND = -0.25f;

struct FireParticle {
    float position[3];
    // The launch velocity; only the ground changes it.
    float velocity[3];
    // Age 0..1; outside that the particle respawns instead of stepping.
    float life;
    // Life gained per unit of time.
    float rate;
    int kind;
    // Response to gravity: positive weights fall under positive gravity, negative ones rise.
    float weight;
    // Larger values move and age more slowly and grow bigger.
    float drag;
    // Sprite rotation as a fraction of a turn, fixed at spawn.
    float rotation;
};

// The caller's 24 emitters: kinds, life offsets (a respawn starts at life 1 - offset), and 3
// floats of position and of launch velocity each.
struct FireEmitters {
    const int *kinds;
    const float *lifeOffsets;
    const float *positions;
    const float *velocities;
};

// What the show writes for the fire, held here so that the engine never reads the show: the music
// time in patterns since the previous frame (the director stores it at the start of every frame:
// negative after a backward seek, 0 while the music stands still), and the fire and smoke sprite
// cells (the asset list loads them: 8 columns of animation, 8 rows of variants).
extern float showTimeStep;
extern SpriteSheet *particleSheet;

// The fire's level of detail. Below this picture scale the picture is a magnified approximation
// already, and the fast drawing path draws the system thinned: one run of VORT_FIRE_THIN_RUN
// particles in every two (a run holds every variant the index rules give: rows, darker flames,
// larger smoke), each sprite as opaque as two layers of itself and showing the cell nearest its
// age alone (vortDrawCoarseSprites). Every particle is stepped and respawned all the same, so the
// system, and every later frame, are what the full drawing leaves.
constexpr float VORT_FIRE_THIN_SCALE = 0.5f;
constexpr int VORT_FIRE_THIN_RUN = 24;
// The full drawing at every picture scale (vort-capture --full-fire), as the reference path always
// draws it.
extern bool vortFireFullDetail;
// Whether this frame's fire is drawn thinned: the one rule, by the picture scale and the path.
bool vortFireThinned();

// One frame of the system: fills it on the first call, respawns or steps every particle by
// timeScale x showTimeStep, and draws them with particleSheet, thinned when vortFireThinned says
// so. unusedA and unusedB are callers' words the routine ignores. Sets lighting and fog on
// afterwards.
void vortDrawFire(float unusedA, float gravity, const int *kinds, const float *lifeOffsets, const float *positions,
                  const float *velocities, float windX, float windY, float windZ, float sizeScale, float timeScale,
                  float unusedB, Camera camera);

// ---- Internal ----------------------------------------------------------------------------------
// The system's own steps and state, read by its tests and benchmarks; not for other subsystems.
// Every particle of the program, and what the last call handed the renderer.
struct FireState {
    FireParticle particles[VORT_FIRE_PARTICLES];
    float fades[VORT_FIRE_PARTICLES];
    int rows[VORT_FIRE_PARTICLES];
    float sizes[VORT_FIRE_PARTICLES];
    float colours[VORT_FIRE_PARTICLES * 3];
};
// The particles' state, private to particles/fire.cpp, where the renderer's arrays laid out from
// it and whether the system is filled sit beside it; its tests and benchmarks reach it here.
FireState &vortFireTestState();
// (Re)spawns particle i at its emitter; initial is the first fill of the system. Draws from the
// shared generator.
void vortSpawnFireParticle(int i, bool initial, const FireEmitters &emitters);
// Moves, ages, sizes and colours particle i by dt (time scale times the show's time step) and
// writes its outputs.
void vortStepFireParticle(int i, float dt, float gravity, const float wind[3]);
