// The glow chain: a frame blurred down a chain of halved render textures, and the chosen levels
// magnified back over the picture. The chain's levels and their render targets are made here.
// Relies on the screen render textures, render-to-texture, the binding and the 2D state.
#pragma once

#include "render/texture.h"

// The screen render texture and its halved copies, down to the last level with w + h > 5.
constexpr int VORT_CHAIN_MAX_LEVELS = 16;
struct TextureChain {
    int count;
    Texture *levels;
};

// The chain's levels: the screen render texture size, then each halved (integer division) while
// w + h > 5, all sharing the screen texture's used area, flags VORT_NOMIPMAP. No loading-bar step.
TextureChain *vortTextureChain();
// Makes the chain ready to draw: every level follows the picture scale, and on the fast drawing
// path (render/caps.h) every level becomes a render target. 0 when a level's target cannot be made
// complete; the caller then falls back to the reference path.
int vortPrepareGlowChain(TextureChain *chain);

// How the glow looks in one frame: the blur's radius (in texels of the level being written), its
// taps and square passes, the first level's tint (four floats), the chain position it is added
// from and the brightness it is added at. The show's timeline fills one per frame.
struct GlowLook {
    float radius;
    int taps;
    int squarePasses;
    float tint[4];
    float level;
    float alpha;
};

// One frame's glow, from the frame in vortRenderTarget: vortGlowBlur down the chain with the
// look's passes, radius (texels at picture scale 1, render/picture_scale.h), taps and tint, the
// target back to the window picture, then vortGlowAdd from the look's level at its alpha over
// that picture. Below picture scale 1 the levels are summed into sum first (a render texture the
// size of level 0, whose picture is no longer needed) and that is magnified onto into (the window
// when null), which is left the render target; a null sum adds every level onto the window.
void vortDrawGlow(TextureChain *chain, const GlowLook &look, Texture *sum, Texture *into);

// Makes target the render target (the window when null) and replaces its picture with picture's,
// magnified: the step that brings a picture drawn smaller up to the size it is shown at.
void vortMagnify(Texture *picture, Texture *target);

// Grabs the finished frame into level 0, then writes each further level as the average of taps
// copies of the level above, shifted around a circle of radius texels (the first straight up).
// The first of those levels is tinted by colour (four floats) and, with squarePasses, multiplied
// by itself that many times. vortRenderTarget is left at the last level written.
void vortGlowBlur(TextureChain *chain, int squarePasses, float radius, int taps, const float *colour);

// Adds the levels from position level (0 the sharp frame, 1 the coarsest level) to the end of the
// chain over the picture at brightness alpha, the first one faded by the fractional position.
// Below picture scale 1 each level stands in for the one with as many texels at scale 1.
// Without VORT_ADD in flags the picture is cleared first, so the sum replaces it.
void vortGlowAdd(TextureChain *chain, float alpha, float level, unsigned flags);
