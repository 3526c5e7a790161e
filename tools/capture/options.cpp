// Parsing of vort-capture's command line; every value is checked before anything is rendered.
#include "tools/capture/options.h"

#include "app/mode_options.h"
#include "app/run_tree.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sstream>

// Turns the command line into a CaptureOptions record and refuses combinations that cannot go
// together. parseCaptureOptions first loops over the arguments, setting flags directly and handing
// each valued option to applyValue. It then checks the record as a whole, in sequence: number
// ranges, sheet and timings, flashes, output, video, and last the aspect. The later checks also
// fill defaults that depend on other options, such as size and frame rate, so the record is
// complete only after a true return; a refusal leaves it partly filled.
const char *captureUsage()
{
    // The defaults in parentheses are typed by hand, so a change to the initialisers in
    // CaptureOptions or to the video, sheet and flash defaults below has to be repeated here.
    return "usage: vort-capture [--mode WxH] [--aspect 4:3|16:10|16:9] [--antialias]\n"
           "                    [--at T[,T...]] [--from A] [--to B] [--fps N] [--preroll P]\n"
           "                    [--out DIR|FILE.mp4|FILE.mkv] [--crf N] [--bench [--timings FILE.csv]] [--spectrum]\n"
           "                    [--sheet FILE.png [--every P]] [--flashes FILE.csv] [--gentle] [--reference]\n"
           "                    [--data DIR] [--glsl DIR] [--help]\n"
           "Draws the show on a virtual clock; with no --at, --from or --to, the whole show.\n"
           "  --mode WxH      picture size in pixels (1024x768; a video 1280x720)\n"
           "  --aspect R      monitor aspect: 4:3, 16:10 or 16:9 (the mode's own shape, else 4:3)\n"
           "  --antialias     draw with 4 samples per pixel\n"
           "  --at T[,T...]   one picture at each moment, DIR/at_<T>.png\n"
           "  --from A        every frame from A (to the end of the music unless --to)\n"
           "  --to B          every frame up to B (from 0 unless --from)\n"
           "  --fps N         frames per second of show time (30; a video 60)\n"
           "  --preroll P     patterns drawn, not written, before each moment or stretch (0.5)\n"
           "  --out DIR       PNG files into DIR (vort-frames); FILE.mp4 or FILE.mkv: a video with the music\n"
           "  --crf N         H.264 quality of a video, 0 (lossless) to 51 (18)\n"
           "  --bench         draw without writing and print frames per second for each section\n"
           "  --timings F     with --bench, one line per frame into the CSV file F\n"
           "  --spectrum      print the music position and spectrum bins 0-3 per frame as CSV\n"
           "  --sheet F.png   one picture of thumbnails, one per --every P patterns (0.25)\n"
           "  --every P       the thumbnails' spacing on a --sheet, in patterns\n"
           "  --flashes F     measure every frame for flashing into the CSV file F (60 fps); status 3 if any fails\n"
           "  --gentle        reduce the flashing, as vort --gentle does\n"
           "  --reference     draw every pass on its own, copied from the back buffer\n"
           "  --data DIR      pictures and music in DIR take the place of the default data/ ones\n"
           "  --glsl DIR      shader sources in DIR take the place of the default glsl/ ones\n"
           "  --help          print this text\n"
           "Times are in patterns of 16 beats.\n";
}

// The index is passed on unchecked. After a successful parse it is not negative, because --aspect
// refuses a negative result and a mode of no known shape leaves the field alone.
float captureAspect(int aspect)
{
    return vortAspectValue(aspect);
}

float captureLetterbox(int aspect)
{
    return vortAspectLetterbox(aspect);
}

// Case is ignored, so "Show.MP4" counts as a video. The length test comes first because size() - 4
// is unsigned and would wrap on a shorter path, making substr throw.
bool isVideoPath(const std::string &path)
{
    if (path.size() < 4)
        return false;
    std::string ending = path.substr(path.size() - 4);
    return strcasecmp(ending.c_str(), ".mp4") == 0 || strcasecmp(ending.c_str(), ".mkv") == 0;
}

// Returns the sound samples in one frame, or 0 when they do not come out whole, which
// checkVideoOptions takes as a refusal. The tolerance absorbs the rounding of the division. If the
// sample rate were 44100, 60 fps would give 735, while 24 fps would give 1837.5 and therefore 0.
int samplesPerFrame(double fps)
{
    double samples = CAPTURE_SAMPLE_RATE / fps;
    double whole = std::round(samples);
    return whole >= 1.0 && std::fabs(samples - whole) < 1e-9 ? (int)whole : 0;
}

// A whole string read as one finite number.
static bool parseNumber(const char *text, double *value)
{
    char *end = nullptr;
    *value = strtod(text, &end);
    // Empty text fails because end has not moved, "30x" because text is left over, NaN because it
    // differs from itself, and infinity by the bounds. Those bounds also keep the cast of --crf to
    // int in range.
    return end != text && *end == '\0' && *value == *value && *value < 1e9 && *value > -1e9;
}

// Sizes beyond what GL draws are refused by the engine's own size check, with the adapter's limits;
// this bound only keeps the numbers within the engine's power-of-two sizes.
static bool parseMode(const char *text, CaptureOptions *options)
{
    return vortParseModeText(text, &options->width, &options->height);
}

static bool parseTimes(const char *text, CaptureOptions *options)
{
    std::stringstream list(text);
    std::string item;
    // An empty item, as in "1,,2", is refused because parseNumber finds no number in it. Times
    // keep the order they were typed in, and a second --at adds to the first.
    while (std::getline(list, item, ',')) {
        double t;
        if (!parseNumber(item.c_str(), &t) || t < 0.0)
            return false;
        options->at.push_back(t);
    }
    // Empty text yields no item at all, so the loop alone would let it through.
    return !options->at.empty();
}

// Applies one option that takes a value; false with the reason when the value is bad.
static bool applyValue(const std::string &name, const char *value, CaptureOptions *options, std::string *error)
{
    // The refusal is usually written before the value is tested, so error can hold text even after
    // a success; parseCaptureOptions clears it once the loop is over.
    double number;
    if (name == "--mode") {
        *error = vortModeRefusal("--mode", value);
        return parseMode(value, options);
    }
    if (name == "--aspect") {
        *error = vortAspectRefusal(value);
        // The parsed index goes straight into the record, where a negative one marks an unknown
        // name and ends the parse.
        options->aspect = vortParseAspectName(value);
        return options->aspect >= 0;
    }
    if (name == "--at") {
        *error = std::string("--at needs positions in patterns, 0 or more, separated by commas, not ") + value;
        return parseTimes(value, options);
    }
    if (name == "--sheet" || name == "--timings" || name == "--flashes") {
        *error = name + (name == "--sheet" ? " needs a file name ending in .png" : " needs a file name");
        (name == "--sheet" ? options->sheetPath : name == "--timings" ? options->timingsPath : options->flashesPath) =
            value;
        // An empty name has to be refused here, because the later checks read an empty path as the
        // option not having been given.
        return *value != '\0';
    }
    if (name == "--data" || name == "--glsl") {
        (name == "--data" ? options->dataFolder : options->glslFolder) = value;
        return vortCheckFolderOption(name.c_str(), value, error);
    }
    if (name == "--out") {
        *error = "--out needs a folder or a file name ending in .mp4 or .mkv";
        (isVideoPath(value) ? options->outVideo : options->outDir) = value;
        return *value != '\0';
    }
    *error = name + " needs a number, not " + value;
    if (!parseNumber(value, &number))
        return false;
    if (name == "--crf") {
        *error = std::string("--crf is a whole number from 0 (lossless) to 51, not ") + value;
        // The cast drops a fraction: 18.5 becomes 18, which no longer equals number, so the value
        // is refused.
        options->crf = (int)number;
        return number == options->crf && number >= 0 && number <= 51;
    }
    // These values are only stored here. Their limits are tested after the loop, since --to may be
    // typed before --from and a pair can only be compared when both are known.
    if (name == "--from")
        options->from = number, options->range = true;
    else if (name == "--to")
        options->to = number, options->toGiven = options->range = true;
    else if (name == "--fps")
        options->fps = number, options->fpsGiven = true;
    else if (name == "--preroll")
        options->preroll = number;
    else if (name == "--every")
        options->every = number;
    return true;
}

// A video is a stretch at a rate whose frames each take a whole number of sound samples, in a size
// H.264's 4:2:0 pictures can hold.
static bool checkVideoOptions(CaptureOptions *options, bool modeGiven, std::string *error)
{
    // A rate or size that was typed is kept and may be refused below; only the defaults of a
    // picture run, 30 fps and 1024x768, are replaced.
    if (!options->fpsGiven)
        options->fps = 60.0;
    if (!modeGiven)
        options->width = 1280, options->height = 720;
    char text[200];
    // The first condition that holds picks the message. The size test is there because 4:2:0 keeps
    // one colour sample for each 2x2 block of pixels, so 853x480 is refused for its odd width.
    if (!options->at.empty())
        snprintf(text, sizeof text, "--at writes pictures; a video records a stretch (--from/--to, or the whole show)");
    else if (!samplesPerFrame(options->fps))
        snprintf(text, sizeof text,
                 "--fps %g does not divide %d samples per second evenly, so the sound could not be cut at every "
                 "frame; try 25, 30, 50 or 60", options->fps, CAPTURE_SAMPLE_RATE);
    else if (options->width % 2 || options->height % 2)
        snprintf(text, sizeof text, "a video needs an even width and height, not %dx%d", options->width,
                 options->height);
    else
        return true;
    *error = text;
    return false;
}

static bool endsWith(const std::string &text, const char *ending)
{
    size_t n = strlen(ending);
    // The size test must come first, or the pointer would start before the text when the ending is
    // longer.
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, ending) == 0;
}

// The sheet draws a stretch at 1280x720 (16:9 by its shape) and SHEET_FPS unless told otherwise,
// and takes no other output; its spacing keeps it to at most a beat per thumbnail. Frame times belong to a
// benchmark run.
static bool checkSheetAndTimings(CaptureOptions *options, bool modeGiven, bool everyGiven, std::string *error)
{
    bool sheet = !options->sheetPath.empty();
    if (sheet && !modeGiven)
        options->width = 1280, options->height = 720;
    if (sheet && !options->fpsGiven)
        options->fps = SHEET_FPS;
    bool out = !options->outDir.empty() || !options->outVideo.empty();
    // everyGiven is needed because every has a default and cannot itself show whether it was
    // typed. With 16 beats to a pattern, one beat is 1/16 = 0.0625 patterns, and the usual spacing
    // of 0.25 is four beats.
    if (everyGiven && !sheet)
        *error = "--every spaces the thumbnails of --sheet";
    else if (sheet && !endsWith(options->sheetPath, ".png"))
        *error = "--sheet writes a PNG picture: give a name ending in .png";
    else if (sheet && (!options->at.empty() || out || options->bench))
        *error = "--sheet makes its own picture: it excludes --at, --out and --bench";
    else if (options->every < SHEET_MIN_EVERY)
        *error = "--every must be at least 0.0625 patterns (one beat)";
    else if (!options->timingsPath.empty() && !options->bench)
        *error = "--timings records the frame times of --bench: add --bench";
    else
        return true;
    return false;
}

// The flash report measures a stretch at the rate of a display (60 frames a second unless --fps),
// alongside pictures or a video if asked for, but not beside a benchmark or a sheet, whose frames
// are spaced for another purpose.
static bool checkFlashes(CaptureOptions *options, std::string *error)
{
    if (options->flashesPath.empty())
        return true;
    // This rate also governs pictures written alongside: --flashes with --out DIR draws 60 frames
    // per second of show time, not 30.
    if (!options->fpsGiven)
        options->fps = 60.0;
    if (!options->at.empty())
        *error = "--flashes measures a stretch (--from/--to, or the whole show), not --at moments";
    else if (options->bench || !options->sheetPath.empty())
        *error = "--flashes measures a stretch of its own: it excludes --bench and --sheet";
    else
        return true;
    return false;
}

// What a run without --out writes: pictures into the default folder, unless it only measures
// (--bench) or prints the spectrum.
static bool chooseOutput(CaptureOptions *options, std::string *error)
{
    bool out = !options->outDir.empty() || !options->outVideo.empty();
    if (options->bench && out) {
        *error = "--bench measures drawing alone and writes nothing; leave out --out";
        return false;
    }
    // A run that yields a benchmark, spectrum, sheet or flash report gets no default folder, so it
    // writes pictures only if --out asks for them. A plain "--from 2" does get one.
    if (!out && !options->bench && !options->spectrum && options->sheetPath.empty() && options->flashesPath.empty())
        options->outDir = CAPTURE_DEFAULT_DIR;
    return true;
}

bool parseCaptureOptions(int argc, char **argv, CaptureOptions *options, std::string *error)
{
    // A new valued option needs both an entry here and a branch in applyValue; with the entry
    // alone, its value would be read as a number and dropped.
    static const char *valued[] = {"--mode", "--aspect", "--at", "--from", "--to", "--fps", "--preroll", "--out", "--crf",
                                   "--data", "--glsl", "--sheet", "--every", "--timings", "--flashes"};
    bool modeGiven = false, aspectGiven = false, everyGiven = false;
    for (int i = 1; i < argc; i++) {
        std::string name = argv[i];
        // A flag only sets its field and parsing goes on, so even after --help a bad option later
        // in the line makes the call fail.
        bool *flag = name == "--help"      ? &options->help
                   : name == "--antialias" ? &options->antiAlias
                   : name == "--bench"     ? &options->bench
                   : name == "--spectrum"  ? &options->spectrum
                   : name == "--reference" ? &options->reference
                   : name == "--gentle"    ? &options->gentle
                                           : nullptr;
        if (flag) {
            *flag = true;
            continue;
        }
        bool known = false;
        for (const char *v : valued)
            known = known || name == v;
        if (!known) {
            *error = "unknown option " + name;
            return false;
        }
        // Whatever follows is taken as the value, leading dashes included. That lets "--from -1"
        // reach the range check below and be refused there for being negative.
        if (i + 1 >= argc) {
            *error = "missing value for " + name;
            return false;
        }
        if (!applyValue(name, argv[++i], options, error))
            return false;
        // Width and height start with defaults, so these booleans are the only way to tell a typed
        // 1024x768 from an untouched one.
        modeGiven = modeGiven || name == "--mode";
        aspectGiven = aspectGiven || name == "--aspect";
        everyGiven = everyGiven || name == "--every";
    }
    error->clear();
    if (options->fps <= 0.0 || options->fps > 10000.0 || options->preroll < 0.0) {
        *error = "--fps must be positive and --preroll not negative";
        return false;
    }
    // toGiven separates an open end from a typed 0: "--from 8" alone passes although to is still
    // 0, while "--from 4 --to 4" is refused as empty.
    if (options->range && (options->from < 0.0 || (options->toGiven && options->to <= options->from))) {
        *error = "--from and --to need 0 <= A < B";
        return false;
    }
    if (!options->at.empty() && options->range) {
        *error = "--at and --from/--to exclude each other";
        return false;
    }
    if (!checkSheetAndTimings(options, modeGiven, everyGiven, error))
        return false;
    if (!checkFlashes(options, error))
        return false;
    if (!chooseOutput(options, error))
        return false;
    if (!options->outVideo.empty() && !checkVideoOptions(options, modeGiven, error))
        return false;
    // Must follow the sheet and video checks, which may change the size: a sheet without --mode is
    // 1280x720 by now and so gets 16:9. A negative shape means no match and keeps the default 4:3.
    int shape = vortAspectOfMode(options->width, options->height);
    if (!aspectGiven && shape >= 0)
        options->aspect = shape;
    return true;
}
