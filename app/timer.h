// The millisecond timer and sleep the engine paces itself by. Real time comes from SDL; the
// headless renderer switches to a virtual clock that it advances itself.
#pragma once

unsigned vortTicks();
void vortSleep(unsigned milliseconds);

// Virtual time: vortTicks returns the set value, and vortSleep advances it without waiting.
void vortUseVirtualTime(unsigned startMilliseconds);
void vortSetVirtualTicks(unsigned milliseconds);
