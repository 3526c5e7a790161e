// Drawing steps the two 3D scenes share: the directional light with its projected shadow, the
// ground grid and the sky dome. Relies on the show's assets, the shadow pass and its pass flags.
#pragma once

// The pass flags (VORT_SCENE_PREPARED, VORT_SCENE_CAMERA_SET, VORT_SCENE_DEPTH) belong to the
// shadow pass's scene callback.
#include "shader/shadow.h"

#include "render/view.h"

// What a scene opens each of its passes with.
struct SceneOpening {
    VortSceneFunction scene;  // the scene itself, called back by the shadow pass
    Camera light;             // the light the shadow is cast from
    const float *background;  // the four-float colour the target is filled with
    Camera camera;            // the view of the moment
    // Light 0: directional from lightPosition (w = 0), with equal ambient and specular.
    float ambient[4], diffuse[4], lightPosition[4];
};
// The steps every scene takes first, in this order: in the colour pass the shadow pass (which
// calls the scene back for its depth image into texShadowDepth); unless the caller prepared the
// target, a quick state reset, the target chosen and the background filled; the camera unless the
// caller set it; in the colour pass light 0 on with the shadow depth image projected on unit 0, in
// the depth pass texturing off instead; the mesh render state. Returns the mesh flags: front faces
// culled in the depth pass, 0 in the colour pass.
unsigned sceneBegin(const SceneOpening &opening, float ta, float t, int c, int d, int flags, Texture *target);
// The 32 x 32 grid scaled to 1024 x 1024 at height y, under the mesh flags.
void sceneGround(float y, unsigned meshFlags);
// The sky dome, radius 256, its rim at height y, in colour rgb; fog and lighting off. With video
// the live video is laid over the sky by the signed-add pair.
void sceneSky(const float rgb[3], int video, float y);
