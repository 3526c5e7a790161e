// The run state: the quit request, read once per turn of the frame loop, and the stop signal.
#include "app/run_state.h"

#include "app/stop_requests.h"

std::atomic<int> vortQuit{0};
int vortLoop = 0;

static volatile sig_atomic_t stopSignal = 0;

static void stopShow(int signal)
{
    stopSignal = signal;
    vortQuit += 1;
}

void vortQuitOnStopSignals()
{
    VortStopCatch forGood;
    vortCatchStopRequests(&forGood, stopShow);
}

int vortShowEndStatus()
{
    return stopSignal ? 128 + stopSignal : 0;
}
