// The setup dialog shown before anything else: display mode, aspect and the three switches, on
// screen with FLTK (setup_dialog.cpp) or as a native Windows dialog (setup_dialog_win32.cpp).
#pragma once

// Exit status of vort when there is no display to show the dialog on.
constexpr int VORT_NO_DISPLAY_STATUS = 1;

// Exits with VORT_NO_DISPLAY_STATUS when no display can be reached, saying so on standard error
// and pointing at vort-capture; `what` names what was to be shown on it.
void vortRequireDisplay(const char *what);

// Runs the dialog modally; 1 when the user pressed Run (the display globals then hold the
// choice), 0 otherwise. A display must be reachable. A stop request (app/stop_requests.h) while
// it is up ends the process with 128 + its signal.
int vortRunSetupDialog();
