// The millisecond timer and sleep the engine paces itself by. Real time comes from SDL; the
// headless renderer switches to a virtual clock that it advances itself.
#pragma once

unsigned vortTicks();
// Real seconds on a steady clock, finer than a millisecond, for measuring frames; never virtual.
double vortSeconds();
void vortSleep(unsigned milliseconds);

// Virtual time: vortTicks returns the set value, and vortSleep advances it without waiting.
void vortUseVirtualTime(unsigned startMilliseconds);
void vortSetVirtualTicks(unsigned milliseconds);
