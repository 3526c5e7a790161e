// The show's own steps on the engine, after the engine's startup steps 1-10 of ARCHITECTURE.md:
// the assets behind the loading bar, and each frame with the author's additions. The programs
// run them (programs/vort/run.h for vort, programs/vort-capture/engine.h for vort-capture).
#pragma once

// Startup steps 11-13: every asset behind the loading bar, then a cleared, presented frame.
void vortLoadShow();

// One frame of the show with the author's additions: files changed on disk reloaded before it
// (when watching), the overlay over it (when on).
void vortDrawAuthorFrame();
