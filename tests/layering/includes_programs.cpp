// Layering probe: compiled with the show's include path, a show header is found and a program's
// (vort's command line) must not be: the programs sit on the show, never under it.
#include "show/assets.h"

#include "programs/vort/options.h"
