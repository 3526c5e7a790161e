// Stop requests on POSIX systems: SIGINT, SIGTERM and SIGHUP. System calls interrupted by one are
// restarted: the handlers only record it, and the loops that read the record end by themselves.
#include "app/stop_requests.h"

static const int stopSignals[VORT_STOP_SIGNAL_COUNT] = {SIGINT, SIGTERM, SIGHUP};

static bool routed(const VortStopCatch *saved, int index)
{
    return saved->previous[index].sa_handler != SIG_IGN;
}

void vortCatchStopRequests(VortStopCatch *saved, VortStopHandler handler)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < VORT_STOP_SIGNAL_COUNT; i++) {
        sigaction(stopSignals[i], nullptr, &saved->previous[i]);
        if (routed(saved, i))
            sigaction(stopSignals[i], &action, nullptr);
    }
}

void vortReleaseStopRequests(const VortStopCatch *saved)
{
    for (int i = 0; i < VORT_STOP_SIGNAL_COUNT; i++)
        sigaction(stopSignals[i], &saved->previous[i], nullptr);
}

void vortDefaultStopSignals(const VortStopCatch *saved)
{
    for (int i = 0; i < VORT_STOP_SIGNAL_COUNT; i++)
        if (routed(saved, i))
            signal(stopSignals[i], SIG_DFL);
}
