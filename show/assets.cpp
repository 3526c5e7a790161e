// Placeholder asset list: nothing to load until the show's media land.
#include "show/assets.h"

void loadShowAssets() {}
