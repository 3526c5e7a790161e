// Drawing steps the two 3D scenes share: the directional light with its projected shadow, the
// ground grid and the sky dome. Relies on the show's assets, the shadow pass and its pass flags.
#pragma once

// The pass flags (VORT_SCENE_PREPARED, VORT_SCENE_CAMERA_SET, VORT_SCENE_DEPTH) belong to the
// shadow pass's scene callback.
#include "shader/shadow.h"

// Colour pass: light 0 directional from position (w = 0) with equal ambient and specular, lighting
// on and the shadow depth image projected on unit 0. Depth pass: texturing off instead. The
// camera's view must be the modelview.
void sceneLighting(int flags, const float ambient[4], const float diffuse[4], const float position[4]);
// The 32 x 32 grid scaled to 1024 x 1024 at height y, under the mesh flags.
void sceneGround(float y, unsigned meshFlags);
// The sky dome, radius 256, its rim at height y, in colour rgb; fog and lighting off. With video
// the live video is laid over the sky by the signed-add pair.
void sceneSky(const float rgb[3], int video, float y);
