// The scratch allocator: one static 32 MiB arena with a bump pointer, released to marks.
// Relies on the error helpers, and on the window layer to restore the display when exhaustion ends
// the process.
#pragma once

#include <cstddef>

constexpr size_t VORT_SCRATCH_BYTES = 33554432;

// A block of at least size bytes aligned to 16. Exhaustion ("out of tempmalloc") ends the process,
// even under the developer override, so no caller ever gets null. Size 0 returns the current top:
// a mark.
void *vortTempAlloc(size_t size);
// Releases every block allocated since the mark was taken.
void vortTempFree(void *mark);
