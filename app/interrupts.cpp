// Stop requests on POSIX systems: SIGINT, SIGTERM and SIGHUP.
#include "app/interrupts.h"

#include <csignal>
#include <initializer_list>

void vortCatchInterrupts(VortInterruptHandler handler)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        if (signal(sig, handler) == SIG_IGN)
            signal(sig, SIG_IGN);
}
