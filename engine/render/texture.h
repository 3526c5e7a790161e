// The Texture record every image of the show is held in, and the four ways of binding one.
// Relies on caps.h for the unit selector and the cube-map capability, and on the flag bits.
#pragma once

#include "render/flags.h"

// One GL texture and the used part of its image. width x sScale by height x tScale is the area
// that holds real pixels; binding loads the scales into the texture matrix so that coordinates
// 0..1 address exactly that area.
struct Texture {
    unsigned name;
    float sScale;
    float tScale;
    float rScale;
    int width;
    int height;
    unsigned flags;
};

// The 1 x 1 opaque white default texture (made at startup with the default textures, image
// loading); the frame blend tints through it.
extern Texture *vortWhiteTexture;

// The flag-word bits the binding honours: nearest, clamp, sphere map, eye and object linear,
// no mipmap, trilinear, cube map.
constexpr unsigned VORT_TEXTURE_FLAG_MASK = VORT_NEAREST | VORT_CLAMP | VORT_SPHEREMAP | VORT_EYELINEAR |
                                            VORT_OBJECTLINEAR | VORT_NOMIPMAP | VORT_TRILINEAR | VORT_CUBEMAP;
static_assert(VORT_TEXTURE_FLAG_MASK == 0x0C00003Fu, "the texture bits of the flag word");

// The ordinary binding: the texture on unit 0, every other unit off. Leaves unit 0 active and the
// matrix mode at GL_MODELVIEW. A null texture is a fatal error.
void vortBindTexture(Texture *texture, unsigned flags);
// Filtering, wrapping and coordinate generation of the texture bound on the active unit.
void vortApplyTextureFlags(unsigned flags);
// One texture on units 0 and 1 mixed by the vertex alpha and tinted by the vertex colour on unit
// 2; the particle renderer sends two coordinate sets per vertex.
void vortBindFrameBlend(Texture *texture, unsigned flags);
// The texture on unit 0 tinted by the vertex colour, with the alpha of two layers of it, 1 - (1 - a)^2,
// and every other unit off: a sprite that stands for itself and a neighbour left out of the draw.
void vortBindDoubledAlpha(Texture *texture, unsigned flags);
// textureA on unit 0 times the vertex colour, textureB on unit 1 combined by the mode bits
// (VORT_ADD, VORT_MUL, VORT_ADDSIGNED, VORT_ALPHA).
void vortBindTexturePair(Texture *textureA, unsigned flagsA, Texture *textureB, unsigned flagsB, unsigned mode);
// Binds a raw GL name on unit 1..7 (any other unit means 0) and enables target; the unit stays
// selected.
void vortBindUnit(unsigned name, int unit, unsigned target);
