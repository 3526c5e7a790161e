// The helicopter scene's per-call values: when it shows, light, chase cameras, flight paths and the smoke
// trail's emitter. No GL; only the emitter draws from the shared generator.
#pragma once

#include "show/scene_values.h"

// Whether the helicopters are on screen at music position t: cut in on the beat in three windows
// between 23 and the pull-back.
bool helicopterSceneShowsAt(float t);
// The helicopter scene's light.
Camera helicopterLightCamera();
// The chase cameras D1 to D3, indexed by their names, with their music moves.
enum ChaseCamera { CHASE_D1, CHASE_D2, CHASE_D3 };
void helicopterChaseCameras(float ta, float flash, const float *s, Camera cameras[3]);
// The chase camera of the moment: D2, D3, D1 in turn every four beats.
ChaseCamera helicopterCameraChoice(float ta);
// Translations of the lead, right and left helicopters.
void helicopterPositions(float ta, float positions[3][3]);
// Emitter 0 of the smoke trail: jumps to a helicopter picked at random, or keeps walking from its
// last position; its generator draws are taken in a fixed order.
void helicopterSmokeEmitter(float ta, int kinds[SCENE_EMITTERS], float life[SCENE_EMITTERS],
                            float positions[SCENE_EMITTERS][3], float velocities[SCENE_EMITTERS][3]);
