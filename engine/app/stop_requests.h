// Requests from outside to stop: the terminal's Ctrl-C, a termination request, a hang-up (on
// Windows the console's Ctrl-C, Ctrl-Break and close). The part that catches them records the
// request in its handler and ends in its own time: the frame loop, the setup dialog, a message
// box, the capture loop. One catch may stand in for another for a while and give it back.
#pragma once

#include <csignal>
#ifdef _WIN32
#include <functional>
#endif

// Called with the request's signal number: SIGINT for Ctrl-C, SIGTERM for a termination request
// or a closed console window, SIGHUP for a hang-up. It runs as a signal handler, or on Windows on
// a thread of its own: it only records the request.
typedef void (*VortStopHandler)(int signal);

// What was in place before vortCatchStopRequests, given back by vortReleaseStopRequests.
#ifndef _WIN32
constexpr int VORT_STOP_SIGNAL_COUNT = 3;  // SIGINT, SIGTERM, SIGHUP
#endif
struct VortStopCatch {
#ifdef _WIN32
    VortStopHandler previous;
#else
    struct sigaction previous[VORT_STOP_SIGNAL_COUNT];
#endif
};

// Hands every stop request to handler until the catch is released (a catch that lasts the whole
// run is never released). A signal the caller ignores (nohup, a background job of a shell) stays
// ignored. Installed before the engine starts, SDL keeps it instead of turning the requests into
// quit events that nothing but the show's loop reads.
void vortCatchStopRequests(VortStopCatch *saved, VortStopHandler handler);
void vortReleaseStopRequests(const VortStopCatch *saved);

#ifdef _WIN32
// Runs show, which shows a modal window on this thread (a message box, the setup dialog), and
// closes that window when a stop request comes. Returns the request's signal, 0 when none came.
int vortRunModal(const std::function<void()> &show);
#else
// In a process forked while a catch is in place: the signals it routed go back to their default
// action, so that a stop request ends that process as it would any program.
void vortDefaultStopSignals(const VortStopCatch *saved);
#endif
