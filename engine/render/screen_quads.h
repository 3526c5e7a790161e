// Flat quads over the picture (fills, slides, sprites) and the loading bar. Relies on the 2D
// state of view.h, the flag word of render_state.h and the texture binding.
#pragma once

struct Texture;

// 0 while loading, nonzero once the show is about to start (set once by startup, never cleared):
// from then on the loading bar draws nothing.
extern int vortShowStarted;

// One colour over the whole picture, combined by the blend bits of flags.
void vortFillScreen(const float *colour, unsigned flags);
// The texture over the whole picture, upright, at brightness or opacity alpha.
void vortDrawSlide(Texture *texture, float alpha, unsigned flags);
// As vortDrawSlide scaled by (sx, sy, sz), unflipped: a negative sy shows the image upright.
void vortDrawSlideScaled(Texture *texture, float alpha, float sx, float sy, float sz, unsigned flags);
// The unit quad scaled, then translated.
void vortDrawSprite(Texture *texture, float alpha, float sx, float sy, float sz, float tx, float ty,
                    float tz, unsigned flags);
// As vortDrawSprite in the caller's current colour.
void vortDrawSpritePlain(Texture *texture, float sx, float sy, float sz, float tx, float ty, float tz,
                         unsigned flags);
// Draws and presents one loading-bar frame until the show has started; the new step count, or 0.
int vortLoadingStep();

// ---- Internal ----------------------------------------------------------------------------------
// The loading bar's own count, read by tests.
// Loading-bar frames drawn so far; never reset.
extern int vortLoadingSteps;
