// Parsing of vort's command line: every value is checked before a window opens. The display
// spellings are the ones vort-capture takes (host/mode_options.h).
#include "programs/vort/options.h"

#include "app/run_tree.h"
#include "audio/music.h"
#include "host/option_table.h"
#include "show/music_track.h"

#include <cstdio>
#include <cstdlib>

// A whole string read as one finite, non-negative number of patterns.
static bool parsePatterns(const char *text, double *value)
{
    char *end = nullptr;
    *value = strtod(text, &end);
    // strtod leaves end at text when it read no number, and short of the terminator when something
    // follows, as in "12x". NaN fails the comparison with 0 and infinity the one with 1e6, so what
    // passes is finite and below a million.
    return end != text && *end == '\0' && *value >= 0.0 && *value < 1e6;
}

// Both positions are written to options as they are read, but loop is set only once they are valid
// and in order, so loop is the field that tells whether a range was given.
static bool parseLoop(const char *text, VortOptions *options, std::string *error)
{
    char start[64], finish[64];
    int n = 0;
    // sscanf doesn't count %n in its result: 2 means both halves were read, and n then says where
    // reading stopped. "4:8" gives "4", "8" and n = 3, the end of the text; "4:8 x" stops at the
    // space and is refused. The widths of 63 leave room for the terminator, and a longer half is
    // refused rather than cut: the first finds no colon after it, the second leaves text over. The
    // tests run left to right, so start and finish are read only after they are filled.
    if (sscanf(text, "%63[^:]:%63s%n", start, finish, &n) != 2 || text[n] != '\0' ||
        !parsePatterns(start, &options->loopStart) || !parsePatterns(finish, &options->loopEnd)) {
        *error = std::string("--loop needs A:B in patterns, not ") + text;
        return false;
    }
    // Equal ends are refused as well: 8:8 would hold no position at all.
    if (options->loopEnd <= options->loopStart) {
        *error = std::string("--loop ") + text + ": the end must come after the start";
        return false;
    }
    options->loop = true;
    return true;
}

// The options, in the order the usage text lists them.
static const OptionRow<VortOptions> rows[] = {
    {"--windowed", "WxH", "no dialog: a window of W x H pixels (aspect 16:9 unless --aspect)",
     [](const char *value, VortOptions *o, std::string *error) {
         // The parse result doubles as the flag, so windowed is true exactly when width and height
         // came from an accepted value.
         o->windowed = vortParseModeText(value, &o->width, &o->height);
         if (!o->windowed)
             *error = vortModeRefusal("--windowed", value);
         return o->windowed;
     }},
    {"--aspect", "4:3|16:10|16:9", "with --windowed, the monitor aspect: 4:3, 16:10 or 16:9",
     [](const char *value, VortOptions *o, std::string *error) {
         o->aspect = vortParseAspectName(value);
         // Kept apart from the aspect's value so that checkCombination can tell a given --aspect
         // from the default.
         o->aspectGiven = true;
         if (o->aspect < 0)
             *error = vortAspectRefusal(value);
         return o->aspect >= 0;
     }},
    {"--antialias", nullptr, "with --windowed, draw with 4 samples per pixel",
     [](const char *, VortOptions *o, std::string *) { return o->antiAlias = true; }},
    {"--from", "A", "start the music at pattern A",
     [](const char *value, VortOptions *o, std::string *error) {
         // A flag of its own, because 0 is a valid position: --from 0 still has to be checked
         // against the loop.
         o->fromGiven = parsePatterns(value, &o->from);
         if (!o->fromGiven)
             *error = std::string("--from needs a position in patterns, not ") + value;
         return o->fromGiven;
     }},
    {"--loop", "A:B", "go back to pattern A whenever the position reaches B", parseLoop},
    {"--watch", nullptr, "reload glsl/ sources and data/ pictures when they change on disk",
     [](const char *, VortOptions *o, std::string *) { return o->watch = true; }},
    {"--hud", nullptr, "show the position overlay from the start (F1 toggles it)",
     [](const char *, VortOptions *o, std::string *) { return o->hud = true; }},
    {"--gentle", nullptr, "reduce the flashing lights (so does VORT_GENTLE set to anything)",
     [](const char *, VortOptions *o, std::string *) { return o->gentle = true; }},
    {"--data", "DIR", "read data/ files from DIR where it holds them",
     [](const char *value, VortOptions *o, std::string *error) {
         o->dataFolder = value;
         return vortCheckFolderOption("--data", value, error);
     }},
    {"--glsl", "DIR", "read glsl/ files from DIR where it holds them",
     [](const char *value, VortOptions *o, std::string *error) {
         o->glslFolder = value;
         return vortCheckFolderOption("--glsl", value, error);
     }},
    {"--scale", "auto|S", "picture scale: auto follows the frame rate, S from 0.25 to 1 fixes it (auto)",
     [](const char *value, VortOptions *o, std::string *error) {
         return vortParseScale("--scale", value, &o->scale, error);
     }},
    {"--target-fps", "N", "frame rate the automatic scale aims at (30)",
     [](const char *value, VortOptions *o, std::string *error) {
         return vortParseTargetFps("--target-fps", value, &o->scale, error);
     }},
    {"--stats", nullptr, "at the end, print frames, frame rate and scales used on standard error",
     [](const char *, VortOptions *o, std::string *) { return o->stats = true; }},
    {"--timeline", "FILE.csv", "where each frame's time went: a table at the end, every frame in the file",
     [](const char *value, VortOptions *o, std::string *error) {
         o->timelinePath = value;
         if (!*value)
             *error = "--timeline needs a file to write";
         return *value != '\0';
     }},
    {"--version", nullptr, "print the version and the commit this program was built from",
     [](const char *, VortOptions *o, std::string *) { return o->version = true; }},
    {"--help", nullptr, "print this text", [](const char *, VortOptions *o, std::string *) { return o->help = true; }},
};

const OptionTable<VortOptions> vortOptionTable = {rows, sizeof rows / sizeof rows[0]};

const char *vortUsage()
{
    // Static, so the text is built on the first call and the returned pointer stays valid
    // afterwards; a local string would be gone on return.
    static const std::string usage = vortOptionUsage(
        OptionText{"vort", "With no options the setup dialog opens and the whole show runs.",
                   "Times are in patterns of 16 beats. Keys: Escape ends, Pause freezes, Page Up/Down\n"
                   "jump a pattern (a 1/256 step when frozen), Home goes to the start, F1 the overlay.\n"},
        vortOptionTable);
    return usage.c_str();
}

// Options that make sense only together.
static bool checkCombination(const VortOptions &options, std::string *error)
{
    // Tested after the whole command line is read, so --aspect may come before --windowed.
    if ((options.aspectGiven || options.antiAlias) && !options.windowed) {
        *error = "--aspect and --antialias go with --windowed; without it the setup dialog chooses";
        return false;
    }
    // The loop includes its start but not its end: with --loop 4:8, --from 4 and --from 7.5 pass
    // while --from 8 is refused.
    if (options.loop && options.fromGiven && (options.from < options.loopStart || options.from >= options.loopEnd)) {
        char text[160];
        snprintf(text, sizeof text, "--from %g lies outside the loop %g:%g", options.from, options.loopStart,
                 options.loopEnd);
        *error = text;
        return false;
    }
    return true;
}

// The steps are joined by &&, so the first refusal ends the parse. On false, options may already
// be partly filled and should not be used.
bool vortParseOptions(int argc, char **argv, VortOptions *options, std::string *error)
{
    // The environment's scale settings first, so that the command line overrides them.
    return vortScaleFromEnvironment(&options->scale, error) &&
           vortApplyOptions(vortOptionTable, argc, argv, options, error) && checkCombination(*options, error);
}

// Needs the music file, so main calls it after vortFindRunTree has received the folders from the
// parsed options.
bool vortPositionsInMusic(const VortOptions &options, std::string *error)
{
    if (!options.fromGiven && !options.loop)
        return true;
    double length = vortMusicLength(vortFindFile(VORT_MUSIC_FILE).c_str(), VORT_MUSIC_BPM);
    // The clock counts whole milliseconds: a position within one of the end is the end.
    double end = length + vortMsToPatterns(1.0, VORT_MUSIC_BPM);
    char text[200];
    // Without a positive length there is nothing to compare with, so the positions are accepted
    // unchecked.
    if (length <= 0.0)
        return true;
    // A start must lie before end, since something has to be left to play, while a loop may finish
    // exactly on it. When both options are outside, the message names --from.
    if (options.fromGiven && options.from >= end)
        snprintf(text, sizeof text, "--from %g is outside the music, which ends at %.3f patterns", options.from, end);
    else if (options.loop && (options.loopStart >= end || options.loopEnd > end))
        snprintf(text, sizeof text, "--loop %g:%g is outside the music, which ends at %.3f patterns",
                 options.loopStart, options.loopEnd, end);
    else
        return true;
    *error = text;
    return false;
}
