// The message box of the error helpers, which a stop request ends: SDL's box on X, drawn by a child
// process that the caller waits on (message_box.cpp), Windows' own box (message_box_win32.cpp).
#pragma once

#include <SDL.h>

// Shows a box captioned caption until OK, or until a stop request (app/stop_requests.h) reaches
// this process (the box is then taken down) or, on X, the box's own process. Returns the signal
// of the stop request received while the box was up, 0 when none was.
int vortShowMessageBox(Uint32 flags, const char *caption, const char *text, SDL_Window *parent);
