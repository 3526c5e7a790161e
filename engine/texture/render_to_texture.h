// Render-to-texture by copying from the back buffer, pixel uploads into existing textures, and
// depth textures. Relies on the binding of texture.h and the render core's viewport rules.
#pragma once

#include "render/texture.h"

// A depth-component texture with the light matrices the shadow pass rendered it with.
struct DepthTexture {
    unsigned name;
    int width;
    int height;
    float lightModelview[16];
    float lightProjection[16];
    // The shares of the width and height the last pass drew into (the lower-left corner); 1 for
    // the whole map.
    float usedS;
    float usedT;
};

// Copies the texture's used area from the lower-left corner of the frame buffer. Returns 0.
int vortGrabScreen(Texture *texture);
// Replaces the texture's image with width x height RGBA pixels; mipmapped textures get a box
// filtered chain computed in place, so the buffer is overwritten.
void vortUploadTexture(Texture *texture, unsigned char *pixels);
DepthTexture *vortDepthTexture(int width, int height);
