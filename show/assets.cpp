// Placeholder asset list: nothing to load until the show's media land.
#include "show/assets.h"

SpriteSheet *particleSheet = nullptr;

void loadShowAssets() {}
