// The render-state presets of the flag word, the two state resets and the 2D set-up. The top of
// render/'s chain: relies on the entry points and vortHasCubeMap of caps.h, the render record
// (the resets send drawing back to the window picture) and the projections of view.h.
#pragma once
#include "render/flags.h"
#include "render/render_target.h"

// Exactly the bits above that vortSetRenderState interprets.
constexpr unsigned VORT_RENDER_STATE_MASK = VORT_NOCULL | VORT_CULLFRONT | VORT_NODEPTH | VORT_NOZWRITE | VORT_ADD |
                                            VORT_MULINV | VORT_MUL | VORT_ALPHA | VORT_FLAT | VORT_SCREEN |
                                            VORT_INVERT | VORT_STENCIL | VORT_EXCLUSION | VORT_DSTALPHA |
                                            VORT_INVDSTALPHA;
static_assert(VORT_RENDER_STATE_MASK == 0x702CBFC0, "the render-state set of the flag word");

// Opaque black. vortClear recognises it by its address.
extern const float vortBlack[4];
// Culling, depth, blending, alpha test, shading and stencil from the render-state bits of flags.
// Issues every call each time; returns 0.
int vortSetRenderState(unsigned flags);
// The full reset of the fixed-function state; clears with colour when it is not null; drops the
// render target.
void vortResetState(const float *colour);
// The short reset the scenes run before drawing. A stencil pass stays on: only the full reset
// ends it.
void vortResetStateQuick(const float *colour);
// Clears the whole frame buffer (of a texture target drawn into directly, its used area) and,
// unless colour is vortBlack itself, adds colour over the picture.
void vortClear(const float *colour);
// Texturing off on units 3 to 0; unit 0 stays selected.
void vortDisableTextures();
// State for flat drawing over the picture: no culling, no depth, blending from flags, smooth.
void vortBegin2D(unsigned flags);
