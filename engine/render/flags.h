// The flag word every drawing routine takes: one bit set shared by texture binding and creation,
// the render-state presets, the texture-pair combine and the mesh builder. Relies on nothing.
#pragma once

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
