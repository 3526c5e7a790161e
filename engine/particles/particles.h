// The particle renderer: camera-facing quads ordered by depth through one shared radix-sorted key
// buffer, drawn from vertex arrays in batches of at most 1024. Relies on the render state, the
// texture bindings, the scratch arena and the mesh layer's array switch.
#pragma once

#include "render/view.h"
#include "texture/image_loading.h"

#include <cstdint>

// One depth key and the particle it belongs to.
struct SortPair {
    float key;
    uint32_t index;
};

// The shared sort buffer holds this many pairs; no call may sort or draw more particles.
constexpr int VORT_SORT_PAIRS = 0x40000;
// The most quads one draw call sends.
constexpr int VORT_PARTICLE_BATCH = 1024;

// Particle flags.
constexpr int VORT_PARTICLE_NORMALCULL = 0x01;
constexpr int VORT_PARTICLE_SORT = 0x02;
constexpr int VORT_PARTICLE_REVERSE = 0x04;
constexpr int VORT_PARTICLE_ROTATE = 0x08;
constexpr int VORT_PARTICLE_KEEPALL = 0x10;
// Accepted and ignored: the fire and the flares pass it, and no entry point reads it.
constexpr int VORT_PARTICLE_IGNORED = 0x20;

// The pair array both entry points write their keys into and read their draw order back from.
// Not reentrant: every entry point and the sort share it.
extern SortPair vortSortPairs[VORT_SORT_PAIRS];

// Sorts the first count pairs into ascending IEEE key order (-0 before +0), stable for equal
// keys. More than VORT_SORT_PAIRS is fatal ("dumbass"); under the developer override only the
// first VORT_SORT_PAIRS are sorted.
void vortRadixsort(int count);

// Animated particles from a sprite sheet: the column follows fades (0..1 over the columns,
// cross-fading into the next column on the second unit), the row is variants. positions and
// normals hold 3 floats per particle, colours 3 (RGB); normals, rotations, sizes and colours may
// be null (normal culling needs normals and is skipped without them). flags are the VORT_PARTICLE_
// bits, renderFlags the render-state flag word. Without fades or variants the call is fatal
// ("give me fadebuf and pnumbuf dipshit!") and, under the override, draws nothing; so does a count
// above VORT_SORT_PAIRS ("dumbass"). A null sheet, one without a texture, or one with fewer than
// one column or row draws nothing.
void vortDrawSpriteParticles(SpriteSheet *sheet, const float *positions, const float *normals,
                             const float *rotations, const float *sizes, const float *colours, int count,
                             const Camera *camera, const float *fades, const int *variants, float sizeScale,
                             float colourScale, int flags, unsigned renderFlags);

// The same sprites drawn coarsely, for a picture too small to show the difference: each shows the
// cell nearest its fade alone, without the cross-fade, and is as opaque as two layers of itself
// (vortBindDoubledAlpha), so that a caller drawing one particle of every two keeps the cover.
void vortDrawCoarseSprites(SpriteSheet *sheet, const float *positions, const float *normals, const float *rotations,
                           const float *sizes, const float *colours, int count, const Camera *camera,
                           const float *fades, const int *variants, float sizeScale, float colourScale, int flags,
                           unsigned renderFlags);

// Particles that all show one whole texture, each tinted by its RGBA colour (4 floats, or null).
void vortDrawParticles(Texture *texture, const float *positions, const float *normals, const float *rotations,
                       const float *sizes, const float *colours, int count, const Camera *camera,
                       float sizeScale, float colourScale, int flags, unsigned renderFlags);

// On the fast drawing path sprites are drawn only over the part of their cells whose alpha can
// reach a fragment, read once from the sheet's mip levels; call this after the sheet's picture
// changes so that the parts are read again.
void vortForgetSpriteTrim();
