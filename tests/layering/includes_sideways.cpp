// Layering probe: compiled with the include path of texture/, a header of geometry/, a folder of
// the same layer, must not be found: folders of one layer do not lean on each other.
#include "texture/image_loading.h"

#include "geometry/mesh.h"
