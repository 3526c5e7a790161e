// The setup dialog shown before anything else: display mode, aspect and the three switches, on
// screen with FLTK.
#pragma once

// Exit status of vort when there is no display to show the dialog on.
constexpr int VORT_NO_DISPLAY_STATUS = 1;

// Runs the dialog modally; 1 when the user pressed Run (the display globals then hold the
// choice), 0 otherwise. With no display it says so on standard error and exits with
// VORT_NO_DISPLAY_STATUS.
int vortRunSetupDialog();
