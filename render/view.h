// Viewports derived from the render target, the 2D projection over the 16:9 picture, state
// save/restore, the perspective camera, fog and texture-matrix transforms. Relies on the display
// state of app/display.h, the render target and the entry points.
// render_state, render_target and view are one module in three files and use one another: the
// resets here send drawing back to the window picture and reset its viewport and projection,
// viewports follow the render target, and the 2D set-up of view applies the flag word.
#pragma once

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

// A viewport rectangle in window pixels.
struct VortRect {
    int x, y, width, height;
};

// The picture rectangle: the render target's used area, or the letterboxed band of the window.
VortRect vortPictureRect();
// glViewport to vortPictureRect().
void vortSetViewport();
// While set, every viewport is one pixel in its target's corner: a frame whose picture nobody
// looks at (vort-capture's warm-up before a moment) still takes every decision, steps the fire and
// smoke and decodes the clips, while the rasteriser fills almost nothing.
extern int vortTinyViewports;
// Viewport, then the picture as the square -1..1 with z passing through; flags are ignored.
void vortOrtho(unsigned flags);
// The bare full-picture quad with coordinates 0..1 on units 0 and 1; sets no state.
void vortScreenQuad();
// Saves the attribute groups drawing touches and the texture, projection and modelview matrices;
// vortPopState restores them. Both leave the matrix mode at GL_MODELVIEW.
void vortPushState();
void vortPopState();
// State for flat drawing over the picture: no culling, no depth, blending from flags, smooth.
void vortBegin2D(unsigned flags);
Camera vortMakeCamera(float distance);
void vortSetCamera(const Camera *camera);
// Linear fog from start to end.
void vortSetFog(const float *colour, float start, float end);
// Multiply the texture matrix of unit 0..3 by a scale or a translation; other units apply nothing.
void vortTexScale(int unit, float x, float y, float z);
void vortTexTranslate(int unit, float x, float y, float z);
