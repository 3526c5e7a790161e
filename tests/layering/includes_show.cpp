// Layering probe: a show header, compiled with the engine's own include path, must not be found.
#include "show/assets.h"
