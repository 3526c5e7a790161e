// The scratch allocator's arena and top. Exhaustion is always final, even under the developer
// override: no caller checks for null, so carrying on would write through it.
#include "app/scratch.h"

#include "app/errors.h"

alignas(16) static unsigned char arena[VORT_SCRATCH_BYTES];
static unsigned char *top = arena;

void *vortTempAlloc(size_t size)
{
    top = arena + ((size_t)(top - arena) + 15) / 16 * 16;
    if ((size_t)(arena + VORT_SCRATCH_BYTES - top) < size) {
        vortFatal("out of tempmalloc");
        vortFatalExit();
    }
    unsigned char *block = top;
    top += size;
    return block;
}

void vortTempFree(void *mark)
{
    if ((unsigned char *)mark > top)
        vortFatal("tmpfree error");
    top = (unsigned char *)mark;
}
