// Layering probe: compiled with the include path of the engine's top folder (host/), a header of a
// program (vort-capture's command line) must not be found: the engine never leans on the programs.
#include "host/startup.h"

#include "programs/vort-capture/options.h"
