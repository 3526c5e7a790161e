// The command line of vort: with no options the show runs as always (dialog, whole show); the
// options give the author's preview (a window of a chosen size, a start, a loop, live reloading
// of shaders and pictures, the position overlay).
#pragma once

#include "host/mode_options.h"
#include "host/option_table.h"
#include "host/scale_control.h"

#include <string>

struct VortOptions {
    bool help = false;
    bool version = false;       // --version: print the version line and exit
    bool windowed = false;      // --windowed WxH: no dialog, a window of width x height
    int width = 0;
    int height = 0;
    int aspect = VORT_ASPECT_WIDE;
    bool aspectGiven = false;
    bool antiAlias = false;
    bool fromGiven = false;     // --from A: the music starts at pattern A
    double from = 0.0;
    bool loop = false;          // --loop A:B: back to A whenever the position reaches B
    double loopStart = 0.0;
    double loopEnd = 0.0;
    bool watch = false;         // --watch: reload glsl/ and data/ files changed on disk
    bool hud = false;           // --hud: the overlay on from the first frame
    bool gentle = false;        // --gentle: the flash limiter on every frame
    std::string dataFolder;     // --data DIR: files that take the place of the default data/ ones
    std::string glslFolder;     // --glsl DIR: the same for glsl/
    VortScaleRun scale;         // --scale auto|S, --target-fps N (VORT_SCALE, VORT_TARGET_FPS)
    bool stats = false;         // --stats: one line of figures on standard error at the end
    std::string timelinePath;   // --timeline FILE.csv: where the frames' time went, on standard error and in the file
};

// Fills options from argv; false with a one-line message in error on an unknown option, a
// missing or bad value, or options that contradict each other.
bool vortParseOptions(int argc, char **argv, VortOptions *options, std::string *error);

// The usage text, printed by --help and after a refused command line.
const char *vortUsage();

// Refuses a --from or --loop that the music does not reach, in the words vort-capture uses; true
// when no position lies past the end (or none was given). Reads the track from the working folder.
bool vortPositionsInMusic(const VortOptions &options, std::string *error);

// ---- Internal ----------------------------------------------------------------------------------
// The rows the parser and the usage text come from, declared for the test that checks them
// against each other and against the manual page.
extern const OptionTable<VortOptions> vortOptionTable;
