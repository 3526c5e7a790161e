// The scratch allocator: one static 32 MiB arena with a bump pointer, released to marks.
// Relies only on the error helpers.
#pragma once

#include <cstddef>

constexpr size_t VORT_SCRATCH_BYTES = 33554432;

// A block of at least size bytes aligned to 16, or null on exhaustion ("out of tempmalloc").
// Size 0 returns the current top: a mark.
void *vortTempAlloc(size_t size);
// Releases every block allocated since the mark was taken.
void vortTempFree(void *mark);
