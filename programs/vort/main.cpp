// Entry point of the show: the command line, then the whole life cycle.
#include "app/console.h"
#include "app/run_tree.h"
#include "app/version.h"
#include "flashes/flash_limiter.h"
#include "host/option_table.h"
#include "host/setup_dialog.h"
#include "host/startup.h"
#include "programs/vort/options.h"
#include "programs/vort/run.h"

#include <cstdio>
#include <string>

// The whole command line is checked, positions against the music included, before anything
// needs a display: a refused option says so (status 2) on any machine.
int main(int argc, char **argv)
{
    vortAttachConsole();
    VortOptions options;
    std::string error;
    if (!vortParseOptions(argc, argv, &options, &error)) {
        fputs(vortRefusal("vort", error).c_str(), stderr);
        return 2;
    }
    if (options.help) {
        fputs(vortUsage(), stdout);
        return 0;
    }
    if (options.version) {
        puts(vortVersionLine("vort").c_str());
        return 0;
    }
    vortFindRunTree(options.dataFolder.c_str(), options.glslFolder.c_str());
    if (!vortPositionsInMusic(options, &error)) {
        fputs(vortRefusal("vort", error).c_str(), stderr);
        return 2;
    }
    vortRequireDisplay(options.windowed ? "the preview window" : "the setup dialog");
    // Said once the show can run: a run that shows nothing has nothing to warn of.
    vortChooseGentle(options.gentle);
    if (!vortGentle)
        fputs("this show contains flashing lights; --gentle reduces them\n", stderr);
    return vortRunShow(options);
}
