// Entry point of the show: the command line, then the whole life cycle.
#include "app/console.h"
#include "app/options.h"
#include "app/run_tree.h"
#include "app/setup_dialog.h"
#include "app/startup.h"
#include "flashes/flash_limiter.h"
#include "show/life_cycle.h"

#include <cstdio>
#include <string>

// Settles every argument first, then runs the show and returns its result as the process status;
// refused arguments give 2 and --help gives 0.
int main(int argc, char **argv)
{
    vortAttachConsole();
    VortOptions options;
    std::string error;
    if (!vortParseOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "vort: %s\n%s", error.c_str(), vortUsage());
        return 2;
    }
    if (options.help) {
        fputs(vortUsage(), stdout);
        return 0;
    }
    vortChooseGentle(options.gentle);
    if (!vortGentle)
        fputs("this show contains flashing lights; --gentle reduces them\n", stderr);
    vortRequireDisplay(options.windowed ? "the preview window" : "the setup dialog");
    vortFindRunTree(options.dataFolder.c_str(), options.glslFolder.c_str());
    // Needs the run tree found just before, since the check looks up the music file to learn its
    // length. With neither --from nor --loop it passes at once.
    if (!vortPositionsInMusic(options, &error)) {
        fprintf(stderr, "vort: %s\n%s", error.c_str(), vortUsage());
        return 2;
    }
    return vortRunShow(options);
}
