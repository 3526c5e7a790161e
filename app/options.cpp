// Parsing of vort's command line: every value is checked before a window opens. The display
// spellings are the ones vort-capture takes (app/mode_options.h).
#include "app/options.h"

#include "app/run_tree.h"

#include <cstdio>
#include <cstdlib>

// Turns argv into a VortOptions and stops at the first argument it refuses, with the reason in
// *error. vortParseOptions sets the plain switches itself and passes the rest to applyValue, which
// leaves --loop to parseLoop; both kinds of position go through parsePatterns. Rules that span
// several options wait for checkCombination after the last argument, so options can come in any
// order. After a refusal the options may be partly filled, so they count only when the result is
// true.
const char *vortUsage()
{
    return "usage: vort [--windowed WxH [--aspect 4:3|16:10|16:9] [--antialias]]\n"
           "            [--from A] [--loop A:B] [--watch] [--hud] [--gentle] [--data DIR] [--glsl DIR] [--help]\n"
           "With no options the setup dialog opens and the whole show runs.\n"
           "  --windowed WxH  no dialog: a window of W x H pixels (aspect 16:9 unless --aspect)\n"
           "  --from A        start the music at pattern A\n"
           "  --loop A:B      go back to pattern A whenever the position reaches B\n"
           "  --watch         reload glsl/ sources and data/ pictures when they change on disk\n"
           "  --hud           show the position overlay from the start (F1 toggles it)\n"
           "  --gentle        reduce the flashing lights (so does VORT_GENTLE set to anything)\n"
           "  --data DIR      read data/ files from DIR where it holds them\n"
           "  --glsl DIR      read glsl/ files from DIR where it holds them\n"
           "Times are in patterns of 16 beats. Keys: Escape ends, Pause freezes, Page Up/Down\n"
           "jump a pattern (a 1/256 step when frozen), Home goes to the start, F1 the overlay.\n";
}

// A whole string read as one finite, non-negative number of patterns.
static bool parsePatterns(const char *text, double *value)
{
    char *end = nullptr;
    *value = strtod(text, &end);
    // "1.5x" stops at the x and an empty string converts nothing, so both are refused. The range
    // test also turns away infinity and NaN, which fails every comparison. *value is written even
    // on refusal.
    return end != text && *end == '\0' && *value >= 0.0 && *value < 1e6;
}

static bool parseLoop(const char *text, VortOptions *options, std::string *error)
{
    char start[64], finish[64];
    int n = 0;
    // The width 63 leaves room for the terminator in each buffer. %n isn't counted in the result,
    // so a full match gives 2; for "4:8" it sets n to 3, the end of the text. Anything left over,
    // such as a trailing space or an overlong second number, is refused there.
    if (sscanf(text, "%63[^:]:%63s%n", start, finish, &n) != 2 || text[n] != '\0' ||
        !parsePatterns(start, &options->loopStart) || !parsePatterns(finish, &options->loopEnd)) {
        *error = std::string("--loop needs A:B in patterns, not ") + text;
        return false;
    }
    if (options->loopEnd <= options->loopStart) {
        *error = std::string("--loop ") + text + ": the end must come after the start";
        return false;
    }
    options->loop = true;
    return true;
}

// Applies one option that takes a value.
static bool applyValue(const std::string &name, const char *value, VortOptions *options, std::string *error)
{
    if (name == "--windowed") {
        options->windowed = vortParseModeText(value, &options->width, &options->height);
        if (!options->windowed)
            *error = vortModeRefusal("--windowed", value);
        return options->windowed;
    }
    if (name == "--aspect") {
        options->aspect = vortParseAspectName(value);
        if (options->aspect < 0)
            *error = vortAspectRefusal(value);
        return options->aspect >= 0;
    }
    if (name == "--data" || name == "--glsl") {
        (name == "--data" ? options->dataFolder : options->glslFolder) = value;
        return vortCheckFolderOption(name.c_str(), value, error);
    }
    if (name == "--from") {
        options->fromGiven = parsePatterns(value, &options->from);
        if (!options->fromGiven)
            *error = std::string("--from needs a position in patterns, not ") + value;
        return options->fromGiven;
    }
    // Only --loop gets this far: the caller lets through six names and the other five have
    // returned above. A new value option needs its own branch before this line, or its value would
    // be parsed as a loop.
    return parseLoop(value, options, error);
}

// Options that make sense only together.
static bool checkCombination(const VortOptions &options, std::string *error, bool aspectGiven)
{
    if ((aspectGiven || options.antiAlias) && !options.windowed) {
        *error = "--aspect and --antialias go with --windowed; without it the setup dialog chooses";
        return false;
    }
    // The loop is half-open: with --loop 4:8, --from 4 and 7.5 pass, but 8 is refused because that
    // position already goes back to 4.
    if (options.loop && options.fromGiven && (options.from < options.loopStart || options.from >= options.loopEnd)) {
        char text[160];
        snprintf(text, sizeof text, "--from %g lies outside the loop %g:%g", options.from, options.loopStart,
                 options.loopEnd);
        *error = text;
        return false;
    }
    return true;
}

bool vortParseOptions(int argc, char **argv, VortOptions *options, std::string *error)
{
    bool aspectGiven = false;
    for (int i = 1; i < argc; i++) {
        std::string name = argv[i];
        bool *flag = name == "--help"        ? &options->help
                   : name == "--antialias" ? &options->antiAlias
                   : name == "--watch"     ? &options->watch
                   : name == "--hud"       ? &options->hud
                   : name == "--gentle"    ? &options->gentle
                                           : nullptr;
        if (flag) {
            *flag = true;
            continue;
        }
        // Tested before looking for a value, so an unknown name in last place is reported as
        // unknown, not as missing its value.
        if (name != "--windowed" && name != "--aspect" && name != "--from" && name != "--loop" && name != "--data" &&
            name != "--glsl") {
            *error = "unknown option " + name;
            return false;
        }
        if (i + 1 >= argc) {
            *error = "missing value for " + name;
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--from --hud" fails as
        // a bad position and does not switch the overlay on.
        if (!applyValue(name, argv[++i], options, error))
            return false;
        aspectGiven = aspectGiven || name == "--aspect";
    }
    return checkCombination(*options, error, aspectGiven);
}
