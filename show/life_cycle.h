// The show's life cycle on the engine: startup steps 11-18 of ARCHITECTURE.md (assets behind the
// loading bar, the pause, the music, the frame loop, shutdown) after the engine's steps 1-10, and
// the author's additions to each frame. Relies on program/startup.h and the show's assets and director.
#pragma once

#include "show/options.h"

// Startup steps 11-13: every asset behind the loading bar, then a cleared, presented frame.
void vortLoadShow();

// One frame of the show with the author's additions: files changed on disk reloaded before it
// (when watching), the overlay over it (when on).
void vortDrawAuthorFrame();

// The whole life cycle of the show; returns the process status. Default options give the show
// as the dialog sets it up; the others give the author's preview.
int vortRunShow(const VortOptions &options);
