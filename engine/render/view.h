// The 2D projection over the picture, state save/restore, the perspective camera, fog and
// texture-matrix transforms. Relies on the display state of app/display.h, the viewports of the
// render record (render_target.h) and the entry points.
#pragma once

#include "render/render_target.h"

// Sixteen floats, in this order.
struct Camera {
    float eye[3];
    float target[3];
    float up[3];
    // x and y translate the projection before the perspective; z is unused.
    float shift[3];
    float near;
    float far;
    // Vertical field of view in degrees.
    float fov;
    // Rotation of the projection about the view axis, in degrees.
    float roll;
};

// Viewport, then the picture as the square -1..1 with z passing through; flags are ignored.
void vortOrtho(unsigned flags);
// The bare full-picture quad with coordinates 0..1 on units 0 and 1; sets no state.
void vortScreenQuad();
// Saves the attribute groups drawing touches and the texture, projection and modelview matrices;
// vortPopState restores them. Both leave the matrix mode at GL_MODELVIEW.
void vortPushState();
void vortPopState();
Camera vortMakeCamera(float distance);
void vortSetCamera(const Camera *camera);
// Linear fog from start to end.
void vortSetFog(const float *colour, float start, float end);
// Multiply the texture matrix of unit 0..3 by a scale or a translation; other units apply nothing.
void vortTexScale(int unit, float x, float y, float z);
void vortTexTranslate(int unit, float x, float y, float z);
