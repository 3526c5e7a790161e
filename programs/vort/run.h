// vort's life cycle on the engine and the show: startup steps 1-18 of ARCHITECTURE.md (the
// dialog or the author's window, the assets behind the loading bar, the pause, the music, the
// frame loop, shutdown).
#pragma once

#include "programs/vort/options.h"

// The whole life cycle of the show; returns the process status. Default options give the show
// as the dialog sets it up; the others give the author's preview.
int vortRunShow(const VortOptions &options);
