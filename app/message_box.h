// The message box of the error helpers, which a stop signal ends. Relies on SDL's box, which on X
// is drawn by a child process that the caller waits on.
#pragma once

#include <SDL.h>

// Shows a box captioned caption until OK, or until SIGINT, SIGTERM or SIGHUP reaches this process
// (the box is then taken down) or the box's own process. Returns the stop signal this process
// received while the box was up, 0 when none did.
int vortShowMessageBox(Uint32 flags, const char *caption, const char *text, SDL_Window *parent);
