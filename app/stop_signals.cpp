// Catching and giving back the stop signals; the handlers themselves belong to their callers.
#include "app/stop_signals.h"

// Saves the current action of each stop signal, installs the caller's handler where the signal was
// not ignored, and puts the saved actions back on release. The order here is also the index into
// the saved actions.
const int VORT_STOP_SIGNALS[VORT_STOP_SIGNAL_COUNT] = {SIGINT, SIGTERM, SIGHUP};

void vortCatchStopSignals(VortStopSignals *saved, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < VORT_STOP_SIGNAL_COUNT; i++) {
        // A null new action only reads the current one, so an ignored signal is never caught, even
        // briefly.
        sigaction(VORT_STOP_SIGNALS[i], nullptr, &saved->previous[i]);
        if (vortStopSignalCaught(saved, i))
            sigaction(VORT_STOP_SIGNALS[i], &action, nullptr);
    }
}

void vortReleaseStopSignals(const VortStopSignals *saved)
{
    for (int i = 0; i < VORT_STOP_SIGNAL_COUNT; i++)
        sigaction(VORT_STOP_SIGNALS[i], &saved->previous[i], nullptr);
}

bool vortStopSignalCaught(const VortStopSignals *saved, int index)
{
    return saved->previous[index].sa_handler != SIG_IGN;
}
