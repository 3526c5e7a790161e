// The values both 3D scenes share, recomputed on every call from the scene time ta, the flash
// level F and bins 0 to 3 of the spectrum (s points at them), and the helpers each scene's values
// build on. No GL. Each scene's own values sit beside it: show/tank_values.h,
// show/helicopter_values.h.
#pragma once

#include "particles/fire.h"
#include "render/view.h"

// The scenes' emitter arrays have one entry per emitter of the fire system.
constexpr int SCENE_EMITTERS = VORT_FIRE_EMITTERS;

// The tank scene's fog colour before its fades; the helicopter scene's background.
extern const float sceneSkyColour[4];

// The spectrum's push on the cameras: a for targets, b for eyes.
void sceneMusicOffsets(const float *s, float a[3], float b[3]);

// Whether the live video shows through a scene's sky: from pattern 12, on strong beats; the tank's
// sky stops at 34.5, when the tank blows apart, the helicopters' runs to the end.
enum SceneSky { TANK_SKY, HELICOPTER_SKY };
int sceneSkyShowsVideo(SceneSky sky, float ta, float flash, const float *s);

// v = (x, y, z); v += w d.
void sceneSet3(float *v, float x, float y, float z);
void sceneAdd3(float *v, float w, const float *d);
// A scene camera: vortMakeCamera (1.0) with the fields the scenes animate.
Camera sceneCamera(const float eye[3], const float target[3], float near, float far, float fov, float roll);
