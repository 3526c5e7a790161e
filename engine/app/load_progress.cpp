// The loaders' progress report, forwarded to whatever the startup order connected.
#include "app/load_progress.h"

VortProgressFunction vortLoadProgress = nullptr;

void vortLoadStepDone()
{
    if (vortLoadProgress)
        vortLoadProgress();
}
