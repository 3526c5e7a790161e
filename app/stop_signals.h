// The signals that ask VORT to stop (SIGINT, SIGTERM, SIGHUP), caught for a while by a part that
// must end something of its own first (the setup dialog, a message box), then given back.
#pragma once

#include <csignal>

constexpr int VORT_STOP_SIGNAL_COUNT = 3;
extern const int VORT_STOP_SIGNALS[VORT_STOP_SIGNAL_COUNT];

// The handlers in place before vortCatchStopSignals.
struct VortStopSignals {
    struct sigaction previous[VORT_STOP_SIGNAL_COUNT];
};

// Routes each stop signal to handler; a signal the caller ignores (nohup, a background job of a
// shell) stays ignored.
void vortCatchStopSignals(VortStopSignals *saved, void (*handler)(int));
void vortReleaseStopSignals(const VortStopSignals *saved);
// Whether vortCatchStopSignals routed this signal (it was not ignored before).
bool vortStopSignalCaught(const VortStopSignals *saved, int index);
