// The picture scale: the share of the window picture's width and height at which the frame, the
// screen passes, the glow chain and the shadow map are drawn. Render textures keep their full size
// and only their used areas follow the scale, so changing it allocates nothing. Relies on the
// Texture record.
#pragma once

struct Texture;

// The smallest scale worth drawing: about a quarter of the window's width.
constexpr float VORT_MIN_PICTURE_SCALE = 0.25f;

// The current scale, VORT_MIN_PICTURE_SCALE..1; 1 draws at the window's own resolution. A field of
// the module's record, written only by vortSetPictureScale.
extern const float &vortPictureScale;

// Makes texture's used area follow the picture scale; the area it has now is the one at scale 1.
void vortScaleWithPicture(Texture *texture);
// Shrinks texture's used area once to its share at scale, whatever the picture scale later is:
// a texture drawn at a fixed fraction of the window. The area it has now is the one at scale 1.
void vortFixUsedArea(Texture *texture, float scale);
// Texels beyond a used area that drawing may read: the glow's blur taps and the sharpen pass.
constexpr int VORT_PICTURE_EDGE = 4;

// Sets the scale (clamped to VORT_MIN_PICTURE_SCALE..1) and every following texture's used area,
// a whole number of texels on each side; at 1 each area is exactly the one it was registered with.
// On a change, the band of VORT_PICTURE_EDGE texels beyond each area is cleared to black, as it
// is where a larger scale never drew. Needs the GL context when the scale changes.
void vortSetPictureScale(float scale);
// The texels of side drawn at the current scale: side itself at 1, never less than one.
int vortScaledSide(int side);

// ---- Internal ----------------------------------------------------------------------------------
// The used share of size texels at scale, given the share at scale 1: a whole number of texels.
float vortScaledShare(float share, int size, float scale);
