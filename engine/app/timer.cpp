// Millisecond timer and sleep over SDL, with the virtual clock used by vort-capture and the tests.
#include "app/timer.h"

#include <SDL.h>

static bool virtualTime = false;
static unsigned virtualTicks = 0;

unsigned vortTicks()
{
    return virtualTime ? virtualTicks : SDL_GetTicks();
}

double vortSeconds()
{
    return (double)SDL_GetPerformanceCounter() / (double)SDL_GetPerformanceFrequency();
}

void vortSleep(unsigned milliseconds)
{
    if (virtualTime)
        virtualTicks += milliseconds;
    else
        SDL_Delay(milliseconds);
}

void vortUseVirtualTime(unsigned startMilliseconds)
{
    virtualTime = true;
    virtualTicks = startMilliseconds;
}

void vortSetVirtualTicks(unsigned milliseconds)
{
    virtualTicks = milliseconds;
}
