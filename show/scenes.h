// The show's two 3D scenes. Both are called by the director for the colour pass (flags 0) and call
// themselves back through the shadow pass for the depth image (VORT_SHADOW_PASS, 11: the pass
// flags of shader/shadow.h).
#pragma once

#include "texture/texture.h"

// ta: the scene's animation time in patterns; t: the music position, passed on to the shadow pass;
// c and d: caller words passed on unchanged; flags: the pass; target: the frame target or null.
void drawTankScene(float ta, float t, int c, int d, int flags, Texture *target);
void drawHelicopterScene(float ta, float t, int c, int d, int flags, Texture *target);
