// The flag word every drawing routine takes, its render-state presets, and the two state resets.
// Relies on the entry points and vortHasCubeMap of caps.h and on the viewport rule of view.h.
// render_state, render_target and view are one module in three files and use one another: the
// resets here send drawing back to the window picture and reset its viewport and projection,
// viewports follow the render target, and the 2D set-up of view applies the flag word.
#pragma once
#include "render/render_target.h"

struct Texture;

// Texture flags (binding and creation).
constexpr unsigned VORT_NEAREST = 0x1;
constexpr unsigned VORT_CLAMP = 0x2;
constexpr unsigned VORT_SPHEREMAP = 0x4;
constexpr unsigned VORT_EYELINEAR = 0x8;
constexpr unsigned VORT_OBJECTLINEAR = 0x10;
constexpr unsigned VORT_NOMIPMAP = 0x20;
// Render state.
constexpr unsigned VORT_NOCULL = 0x40;
constexpr unsigned VORT_CULLFRONT = 0x80;
constexpr unsigned VORT_NODEPTH = 0x100;
constexpr unsigned VORT_NOZWRITE = 0x200;
constexpr unsigned VORT_ADD = 0x400;
constexpr unsigned VORT_MULINV = 0x800;
constexpr unsigned VORT_MUL = 0x1000;
constexpr unsigned VORT_ALPHA = 0x2000;
constexpr unsigned VORT_FLAT = 0x8000;
constexpr unsigned VORT_SCREEN = 0x40000;
constexpr unsigned VORT_INVERT = 0x80000;
constexpr unsigned VORT_STENCIL = 0x200000;
// Texture-pair combine and mesh builder.
constexpr unsigned VORT_ADDSIGNED = 0x400000;
constexpr unsigned VORT_UVSEAM = 0x800000;
constexpr unsigned VORT_NORMALCOLOUR = 0x1000000;
constexpr unsigned VORT_SPHEREUV = 0x2000000;
// Texture flags again.
constexpr unsigned VORT_TRILINEAR = 0x4000000;
constexpr unsigned VORT_CUBEMAP = 0x8000000;
// Render state again.
constexpr unsigned VORT_EXCLUSION = 0x10000000;
constexpr unsigned VORT_DSTALPHA = 0x20000000;
constexpr unsigned VORT_INVDSTALPHA = 0x40000000;

// Exactly the bits above that vortSetRenderState interprets.
constexpr unsigned VORT_RENDER_STATE_MASK = VORT_NOCULL | VORT_CULLFRONT | VORT_NODEPTH | VORT_NOZWRITE | VORT_ADD |
                                            VORT_MULINV | VORT_MUL | VORT_ALPHA | VORT_FLAT | VORT_SCREEN |
                                            VORT_INVERT | VORT_STENCIL | VORT_EXCLUSION | VORT_DSTALPHA |
                                            VORT_INVDSTALPHA;
static_assert(VORT_RENDER_STATE_MASK == 0x702CBFC0, "the render-state set of the flag word");

// Opaque black. vortClear recognises it by its address.
extern const float vortBlack[4];
// Where the picture is drawn: null for the letterboxed window picture, else the render texture
// whose used area is the viewport. Set it through vortSetRenderTarget (render_target.h), which
// also binds the texture's framebuffer when it has one.
extern Texture *vortRenderTarget;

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
