// Layering probe: compiled with the include path of texture/, a header of the layer below is found
// and one of a layer above (the glow, which draws with textures) must not be.
#include "render/texture.h"

#include "effects/glow.h"
