// Projected shadows: the depth image of the scene seen from a light, and its projection back onto
// what is drawn next by eye-linear coordinate generation and depth comparison on unit 0. Relies
// on the render-state resets, the viewport rule and the depth texture record.
#pragma once

#include "render/view.h"
#include "texture/render_to_texture.h"

// How the shadow pass calls the scene back: its four caller values, the pass flags and the target
// (the pass gives VORT_SHADOW_PASS and no target).
typedef void (*VortSceneFunction)(float ta, float t, int c, int d, int flags, Texture *target);

// The pass flags of a scene function: the caller has prepared the target (no state reset, no
// background), the caller has set the camera, the depth pass (no shadow pass of its own, no
// lighting, fog, sky or particles: only the shadow casters, front faces culled). 0 is the colour
// pass the director draws.
constexpr int VORT_SCENE_PREPARED = 0x1;
constexpr int VORT_SCENE_CAMERA_SET = 0x2;
constexpr int VORT_SCENE_DEPTH = 0x8;

// The pass code the shadow pass draws the occluders with: all three of the above.
constexpr int VORT_SHADOW_PASS = VORT_SCENE_PREPARED | VORT_SCENE_CAMERA_SET | VORT_SCENE_DEPTH;
static_assert(VORT_SHADOW_PASS == 11, "the depth pass code");

// Renders the depth image of draw's occluders seen from light (eye, target, up, near, far and the
// vertical field of view in degrees) with the given aspect into depth, and keeps the light's
// modelview and projection in it. Leaves the window picture as the render target, with the
// viewport still the depth image's: the caller resets the state and chooses its own target next.
void vortShadowPass(VortSceneFunction draw, const Camera &light, float aspect, float ta, float t, int c, int d,
                    DepthTexture *depth);
// Unit 0 projects depth onto what is drawn next: 1 where a fragment is not farther from the light
// than the stored depth, 0 in shadow. The camera's view transform must be the modelview. Coordinate
// generation and comparison stay on until the render-state presets switch them off.
void vortShadowProject(DepthTexture *depth);
