// Layering probe: an engine header, compiled with the engine's own include path, must build. The
// fire reads the show's time step and sprite sheet, which the engine owns, so it is the one taken.
#include "particles/fire.h"
