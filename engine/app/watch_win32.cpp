// Live reloading on Windows: not available. The preview says so when --watch asks for it and runs
// on with what it loaded at the start.
#include "app/watch.h"

#include "app/errors.h"

bool vortWatchFolders(const std::vector<VortRunFolder> &)
{
    vortWarn("--watch is not available on Windows: files changed on disk are not reloaded");
    return false;
}

int vortWatchPoll(VortReloadFunction)
{
    return 0;
}

void vortWatchStop() {}
