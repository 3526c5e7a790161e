// The show's assets: every texture, mesh and clip, loaded once in a fixed order.
#pragma once

#include "texture/image_loading.h"

// The fire and smoke sprite cells: 8 columns of animation, 8 rows of variants.
extern SpriteSheet *particleSheet;

void loadShowAssets();
