// The setup dialog shown before anything else: display mode, aspect and the three switches.
#pragma once

// Runs the dialog modally; 1 when the user pressed Run (the display globals then hold the
// choice), 0 otherwise.
int vortRunSetupDialog();
