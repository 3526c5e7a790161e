// The run state every layer may raise: the request to end the show and the stop signal behind
// it, and the dialog's Loop switch, which the setup procedure sets and the programs read. Plain
// globals with no dependencies, so the music layer and the window handler reach them without the
// startup order.
#pragma once

#include <atomic>

// Only ever incremented: by the quit event, Escape, the music's end (from the audio thread) and a
// stop signal. The frame loop ends when it is nonzero.
extern std::atomic<int> vortQuit;

// The dialog's Loop switch: the music stream loops.
extern int vortLoop;

// From here on SIGINT, SIGTERM and SIGHUP raise vortQuit and are remembered, so the show ends at
// its next turn with the status a signal gives (instead of SDL's quit event, which reads as a
// closed window).
void vortQuitOnStopSignals();
// The process's status at the end of the show: 128 + the stop signal that ended it, 0 otherwise.
int vortShowEndStatus();
