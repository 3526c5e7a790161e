// Parsing of vort-capture's command line; every value is checked before anything is rendered.
#include "programs/vort-capture/options.h"

#include "app/run_tree.h"
#include "host/mode_options.h"
#include "host/option_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sstream>
#include <sys/stat.h>

// Turns the command line into a checked CaptureOptions, or into a message saying why it is
// refused. Each row of the option table pairs an option's usage text with a small function that
// parses its value, and captureUsage prints from the same table. parseCaptureOptions first applies
// the rows, then runs the checks that need several options together; these also fill in defaults
// that depend on the kind of output, using the flags ending in Given to tell a chosen value from a
// default. The order of those checks matters, as later ones read what earlier ones set.
bool isVideoPath(const std::string &path)
{
    // Keeps the subtraction below from wrapping around on a shorter name. A bare ".mp4" has just
    // enough characters and counts as a video.
    if (path.size() < 4)
        return false;
    std::string ending = path.substr(path.size() - 4);
    return strcasecmp(ending.c_str(), ".mp4") == 0 || strcasecmp(ending.c_str(), ".mkv") == 0;
}

// Looks at the ending after the last dot, in any letter case, and then at the disk: "clip.avi" is
// refused, while "clip.avi" as an existing folder is accepted.
bool namesOtherFile(const std::string &path)
{
    // Videos, pictures and sound vort-capture does not write: a name ending so is a typo or a wish,
    // never a folder anyone means.
    static const char *const OTHER_ENDINGS[] = {"avi", "webm", "mov", "mpg", "mpeg", "m4v", "ogv", "ogg", "wmv",
                                                "flv", "ts", "gif", "png", "jpg", "jpeg", "bmp", "tif", "tiff",
                                                "webp", "mp3", "wav", "aac", "flac"};
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder's name, not to an ending: in "../frames" the
    // dot is at 1 and the slash at 2, so there is no ending to judge.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string ending = path.substr(dot + 1);
    bool other = false;
    for (const char *known : OTHER_ENDINGS)
        other = other || strcasecmp(ending.c_str(), known) == 0;
    struct stat info;
    // A failed stat, as for a name that does not exist yet, counts as not being a folder.
    return other && !(stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

// Gives 0 when a frame would not take a whole number of samples, so the result serves both as a
// count and as a test of the rate. At 44100 samples a second, 30 fps would give 1470, while 24 fps
// would give 1837.5 and so 0. The rate must be positive, which parseCaptureOptions checks before
// it gets here.
int samplesPerFrame(double fps)
{
    double samples = CAPTURE_SAMPLE_RATE / fps;
    double whole = std::round(samples);
    // The small tolerance accepts a quotient that misses a whole number through floating-point
    // rounding alone.
    return whole >= 1.0 && std::fabs(samples - whole) < 1e-9 ? (int)whole : 0;
}

// Appends the moments in the order written, without sorting or dropping repeats: "4,1.5" gives 4
// and then 1.5. Moments before a bad one stay in the list, but the false result refuses the value
// as a whole.
static bool parseTimes(const char *text, CaptureOptions *options)
{
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        double t;
        if (!vortParseNumber(item.c_str(), &t) || t < 0.0)
            return false;
        options->at.push_back(t);
    }
    // An empty text yields no items at all, so the loop cannot refuse it and this test has to.
    return !options->at.empty();
}

// "I-J": two whole frame numbers, 0 <= I <= J.
static bool parseFrameRange(const char *text, long *first, long *last)
{
    // Catches trailing text: "10-20" fills two fields and passes, while "10-20x" fills this third
    // one too, making the count 3 and the range refused.
    char tail;
    return sscanf(text, "%ld-%ld%c", first, last, &tail) == 2 && *first >= 0 && *first <= *last &&
           *last < 100000000L;
}

// The number an option takes; false with "--name needs a number" when the value is not one.
static bool numberOption(const char *name, const char *value, double *number, std::string *error)
{
    // The message is written on failure alone, so callers that have a second, stricter message set
    // it after this call.
    if (vortParseNumber(value, number))
        return true;
    *error = std::string(name) + " needs a number, not " + value;
    return false;
}

// The options, in the order the usage text lists them. Sizes beyond what GL draws are refused by
// the engine's own size check, with the adapter's limits; --mode's bound only keeps the numbers
// within the engine's power-of-two sizes.
static const OptionRow<CaptureOptions> rows[] = {
    {"--mode", "WxH", "picture size in pixels (1024x768; a video 1280x720)",
     [](const char *value, CaptureOptions *o, std::string *error) {
         *error = vortModeRefusal("--mode", value);
         // The message is prepared before parsing, as in many rows here, and so is left behind on
         // success too; parseCaptureOptions clears it. The flag takes the parse result, and later
         // checks read it to decide whether their own size applies.
         return o->modeGiven = vortParseModeText(value, &o->width, &o->height);
     }},
    {"--aspect", "4:3|16:10|16:9", "monitor aspect: 4:3, 16:10 or 16:9 (the mode's own shape, else 4:3)",
     [](const char *value, CaptureOptions *o, std::string *error) {
         *error = vortAspectRefusal(value);
         o->aspect = vortParseAspectName(value);
         // A negative index means the name is not a known aspect. The flag keeps the mode's shape
         // from replacing a chosen aspect at the end of parsing.
         return o->aspectGiven = o->aspect >= 0;
     }},
    {"--antialias", nullptr, "draw with 4 samples per pixel",
     [](const char *, CaptureOptions *o, std::string *) { return o->antiAlias = true; }},
    {"--at", "T[,T...]", "one picture at each moment, DIR/at_<T>.png",
     [](const char *value, CaptureOptions *o, std::string *error) {
         *error = std::string("--at needs positions in patterns, 0 or more, separated by commas, not ") + value;
         return parseTimes(value, o);
     }},
    {"--from", "A", "every frame from A (to the end of the music unless --to)",
     [](const char *value, CaptureOptions *o, std::string *error) {
         // Either end of the stretch sets range, which is what excludes --at; whether A lies
         // before B is checked once both are known.
         return o->range = numberOption("--from", value, &o->from, error);
     }},
    {"--to", "B", "every frame up to B (from 0 unless --from)",
     [](const char *value, CaptureOptions *o, std::string *error) {
         // toGiven tells a stated end from none, so that --from alone is not compared with an end
         // nobody gave.
         return o->toGiven = o->range = numberOption("--to", value, &o->to, error);
     }},
    {"--fps", "N", "frames per second of show time (30; a video 60)",
     [](const char *value, CaptureOptions *o, std::string *error) {
         return o->fpsGiven = numberOption("--fps", value, &o->fps, error);
     }},
    {"--preroll", "P", "patterns drawn, not written, before each moment or stretch (0.5)",
     [](const char *value, CaptureOptions *o, std::string *error) {
         return o->prerollGiven = numberOption("--preroll", value, &o->preroll, error);
     }},
    {"--exact", nullptr, "every frame as a run of the whole show from 0 draws it (a warm-up from the start)",
     [](const char *, CaptureOptions *o, std::string *) { return o->exact = true; }},
    {"--draw-preroll", nullptr, "draw the preroll frames in full, as the show does (the same pictures, slower)",
     [](const char *, CaptureOptions *o, std::string *) { return o->drawPreroll = true; }},
    {"--out", "DIR|FILE.mp4|FILE.mkv", "PNG files into DIR (vort-frames); FILE.mp4 or FILE.mkv: a video with the music",
     [](const char *value, CaptureOptions *o, std::string *error) {
         *error = std::string("--out ") + value + ": videos are written as .mp4 or .mkv and pictures into a folder; "
                  "for a folder of this name, make it first";
         // Checked ahead of the folder case, since a name like "show.webm" would otherwise be
         // taken for a folder of pictures.
         if (namesOtherFile(value))
             return false;
         *error = "--out needs a folder or a file name ending in .mp4 or .mkv";
         (isVideoPath(value) ? o->outVideo : o->outDir) = value;
         // An empty value is put into outDir and then refused here with the second message.
         return *value != '\0';
     }},
    {"--resume", nullptr, "continue an interrupted recording, keeping its whole frames or segments",
     [](const char *, CaptureOptions *o, std::string *) { return o->resume = o->exact = true; }},
    {"--segment", "I-J", "with a video --out, draw only its frames I to J into FILE.parts, exactly",
     [](const char *value, CaptureOptions *o, std::string *error) {
         *error = std::string("--segment needs frame numbers I-J with 0 <= I <= J, not ") + value;
         // A segment has to match the same frames of a full recording, so it turns on exact as
         // well; checkExact then refuses --preroll and --sheet beside it.
         return o->segmentGiven = o->exact = parseFrameRange(value, &o->segmentFirst, &o->segmentLast);
     }},
    {"--join", nullptr, "with a video --out, write it from the segments in FILE.parts, drawing nothing",
     [](const char *, CaptureOptions *o, std::string *) { return o->join = true; }},
    {"--list-segments", "N", "with a video --out, print its frames cut into N segments of even cost",
     [](const char *value, CaptureOptions *o, std::string *error) {
         // Read as a double so that a fraction can be noticed: 2.5 becomes 2 as an int, differs
         // from the number and is refused instead of being cut down.
         double number;
         if (!numberOption("--list-segments", value, &number, error))
             return false;
         *error = std::string("--list-segments needs a whole number from 1 to 10000, not ") + value;
         o->listSegments = (int)number;
         return number == o->listSegments && number >= 1 && number <= 10000;
     }},
    {"--crf", "N", "H.264 quality of a video, 0 (lossless) to 51 (18)",
     [](const char *value, CaptureOptions *o, std::string *error) {
         double number;
         if (!numberOption("--crf", value, &number, error))
             return false;
         *error = std::string("--crf is a whole number from 0 (lossless) to 51, not ") + value;
         o->crf = (int)number;
         // Unlike the segment count, 0 is a valid value here, meaning lossless.
         return number == o->crf && number >= 0 && number <= 51;
     }},
    {"--bench", nullptr, "draw without writing and print frames per second for each section",
     [](const char *, CaptureOptions *o, std::string *) { return o->bench = true; }},
    {"--timings", "FILE.csv", "with --bench, one line per frame into the CSV file",
     [](const char *value, CaptureOptions *o, std::string *error) {
         *error = "--timings needs a file name";
         o->timingsPath = value;
         return *value != '\0';
     }},
    {"--spectrum", nullptr, "print the music position and spectrum bins 0-3 per frame as CSV",
     [](const char *, CaptureOptions *o, std::string *) { return o->spectrum = true; }},
    {"--sheet", "FILE.png", "one picture of thumbnails, one per --every P patterns (0.25)",
     [](const char *value, CaptureOptions *o, std::string *error) {
         *error = "--sheet needs a file name ending in .png";
         // Only emptiness is refused here; the .png ending is tested in checkSheetAndTimings.
         o->sheetPath = value;
         return *value != '\0';
     }},
    {"--every", "P", "the thumbnails' spacing on a --sheet, in patterns",
     [](const char *value, CaptureOptions *o, std::string *error) {
         return o->everyGiven = numberOption("--every", value, &o->every, error);
     }},
    {"--flashes", "FILE.csv", "measure every frame for flashing into the CSV file (60 fps); status 3 if any fails",
     [](const char *value, CaptureOptions *o, std::string *error) {
         *error = "--flashes needs a file name";
         o->flashesPath = value;
         return *value != '\0';
     }},
    {"--gentle", nullptr, "reduce the flashing, as vort --gentle does (so does VORT_GENTLE)",
     [](const char *, CaptureOptions *o, std::string *) { return o->gentle = true; }},
    {"--reference", nullptr, "draw every pass on its own, copied from the back buffer",
     [](const char *, CaptureOptions *o, std::string *) { return o->reference = true; }},
    {"--full-fire", nullptr, "draw the fire and smoke in full below half scale too, as at larger scales",
     [](const char *, CaptureOptions *o, std::string *) { return o->fullFire = true; }},
    {"--data", "DIR", "pictures and music in DIR take the place of the default data/ ones",
     [](const char *value, CaptureOptions *o, std::string *error) {
         o->dataFolder = value;
         return vortCheckFolderOption("--data", value, error);
     }},
    {"--glsl", "DIR", "shader sources in DIR take the place of the default glsl/ ones",
     [](const char *value, CaptureOptions *o, std::string *error) {
         o->glslFolder = value;
         return vortCheckFolderOption("--glsl", value, error);
     }},
    {"--scale", "auto|S", "draw at picture scale S, 0.25 to 1 (1); auto with --bench follows the frame times",
     [](const char *value, CaptureOptions *o, std::string *error) {
         return o->scaleGiven = vortParseScale("--scale", value, &o->scale, error);
     }},
    {"--target-fps", "N", "with --scale auto, the frame rate the scale aims at (30)",
     [](const char *value, CaptureOptions *o, std::string *error) {
         // Writes into the same scale settings as --scale, so the two can come in either order;
         // checkScale later insists that the scale is automatic.
         return o->targetGiven = vortParseTargetFps("--target-fps", value, &o->scale, error);
     }},
    {"--stats", nullptr, "at the end, print frames, frame rate, scales used and how near the time estimate came",
     [](const char *, CaptureOptions *o, std::string *) { return o->stats = true; }},
    {"--version", nullptr, "print the version and the commit this program was built from",
     [](const char *, CaptureOptions *o, std::string *) { return o->version = true; }},
    {"--help", nullptr, "print this text",
     [](const char *, CaptureOptions *o, std::string *) { return o->help = true; }},
};

// The row count comes from the array itself, so a new option needs just its row to be both parsed
// and listed in the usage text.
const OptionTable<CaptureOptions> captureOptionTable = {rows, sizeof rows / sizeof rows[0]};

const char *captureUsage()
{
    // Static because the returned pointer refers to this string's characters, which must outlive
    // the call. The text is built on the first call and reused.
    static const std::string usage = vortOptionUsage(
        OptionText{"vort-capture", "Draws the show on a virtual clock; with no --at, --from or --to, the whole show.",
                   "Times are in patterns of 16 beats.\n"},
        captureOptionTable);
    return usage.c_str();
}

// A video is a stretch at a rate whose frames each take a whole number of sound samples, in a size
// H.264's 4:2:0 pictures can hold.
static bool checkVideoOptions(CaptureOptions *options, std::string *error)
{
    // Fills in the video's own rate and size before testing them, so the tests below see the
    // values that will be used. Values given by hand are kept and may be refused.
    if (!options->fpsGiven)
        options->fps = 60.0;
    if (!options->modeGiven)
        options->width = 1280, options->height = 720;
    char text[200];
    // The first failing test supplies the message. An odd side is refused because 4:2:0 stores
    // colour at half the width and height: 1281 pixels would need 640.5 colour samples.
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

// Ignores letter case, so "SHEET.PNG" passes for ".png". The length test comes first because the
// pointer would otherwise start before the text.
static bool endsWith(const std::string &text, const char *ending)
{
    size_t n = strlen(ending);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, ending) == 0;
}

// The sheet draws a stretch at 1280x720 (16:9 by its shape) and SHEET_FPS unless told otherwise,
// and takes no other output; its spacing keeps it to at most a beat per thumbnail. Frame times belong to a
// benchmark run.
static bool checkSheetAndTimings(CaptureOptions *options, std::string *error)
{
    bool sheet = !options->sheetPath.empty();
    // Size and rate are filled in separately, so --fps 10 with a sheet still gets 1280x720.
    if (sheet && !options->modeGiven)
        options->width = 1280, options->height = 720;
    if (sheet && !options->fpsGiven)
        options->fps = SHEET_FPS;
    // Seen before chooseOutput runs, so this holds an output the user named and not the default
    // folder.
    bool out = !options->outDir.empty() || !options->outVideo.empty();
    // One chain, first match wins. The spacing is compared with its minimum whether or not a sheet
    // was asked for; with 16 beats to a pattern, one beat is 1/16 or 0.0625.
    if (options->everyGiven && !sheet)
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

// The automatic scale follows measured frame times, so it belongs to a benchmark; every other
// capture draws at a fixed scale and stays a pure function of its options.
static bool checkScale(const CaptureOptions &options, std::string *error)
{
    // The second test catches --target-fps beside a fixed scale, where it would have no effect;
    // --scale auto with --bench and no target passes both.
    if (options.scale.automatic && !options.bench)
        *error = "--scale auto follows the measured frame times: it needs --bench (or give a fixed scale)";
    else if (options.targetGiven && !options.scale.automatic)
        *error = "--target-fps is what --scale auto aims at: add --scale auto";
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
    // Applied ahead of checkVideoOptions, which sets the same 60 for a video, so a report made
    // beside a video measures the frames the video gets.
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
    // Must run after the sheet and flash checks have refused their conflicts and before
    // checkExact, which looks at the folder this may fill in.
    bool out = !options->outDir.empty() || !options->outVideo.empty();
    if (options->bench && out) {
        *error = "--bench measures drawing alone and writes nothing; leave out --out";
        return false;
    }
    // A plain run, or one with just --from or --at, gets the default folder. A sheet, a flash
    // report, a benchmark or the spectrum each count as a purpose of their own and leave both
    // outputs empty.
    if (!out && !options->bench && !options->spectrum && options->sheetPath.empty() && options->flashesPath.empty())
        options->outDir = CAPTURE_DEFAULT_DIR;
    return true;
}

// The exact warm-up replaces the preroll; resuming, segments and the join are kinds of recording.
static bool checkExact(const CaptureOptions &options, std::string *error)
{
    // Works on the finished choice of output. --resume alone already has the default folder here
    // and passes, but --resume with --spectrum and no --out has neither folder nor video and is
    // refused.
    bool video = !options.outVideo.empty();
    bool parts = options.segmentGiven || options.join || options.listSegments;
    // --resume and --segment set exact themselves, so this refuses --preroll beside them too, and
    // the next test refuses --sheet.
    if (options.exact && options.prerollGiven)
        *error = "--exact warms up from the start of the show: leave out --preroll (the quick, approximate warm-up)";
    else if (options.exact && !options.sheetPath.empty())
        *error = "--sheet runs on its own clock: it excludes --exact, --resume and --segment";
    else if (options.resume && (!options.at.empty() || options.bench || (options.outDir.empty() && !video)))
        *error = "--resume continues a recording of a stretch into a folder or a video";
    else if (parts && !video)
        *error = "--segment, --join and --list-segments belong to a video recording: add --out FILE.mp4 or FILE.mkv";
    else if ((int)options.segmentGiven + (int)options.join + (int)(options.listSegments > 0) + (int)options.resume > 1)
        *error = "--segment, --join, --list-segments and --resume exclude each other";
    else
        return true;
    return false;
}

// Applies the table, then checks from general to particular: plain ranges, sheet and benchmark,
// scale, flashes, the output, the video and the exact modes. The first refusal ends the parse,
// leaving options partly filled, so a caller must not use them after false.
bool parseCaptureOptions(int argc, char **argv, CaptureOptions *options, std::string *error)
{
    if (!vortApplyOptions(captureOptionTable, argc, argv, options, error))
        return false;
    // Drops the messages that rows prepared for values that turned out valid, so that a successful
    // parse ends with an empty error.
    error->clear();
    // Comes before the video check, because samplesPerFrame divides by the rate. The defaults set
    // later replace a rate that was not given, so this test is about the one typed in.
    if (options->fps <= 0.0 || options->fps > 10000.0 || options->preroll < 0.0) {
        *error = "--fps must be positive and --preroll not negative";
        return false;
    }
    // An end equal to the start is refused too: --from 3 --to 3 is an empty stretch. Without --to
    // just the start is tested, since the end then depends on the music.
    if (options->range && (options->from < 0.0 || (options->toGiven && options->to <= options->from))) {
        *error = "--from and --to need 0 <= A < B";
        return false;
    }
    // Not covered by the output checks, which look at --at beside a video, a sheet or a flash
    // report, but not beside a stretch of pictures.
    if (!options->at.empty() && options->range) {
        *error = "--at and --from/--to exclude each other";
        return false;
    }
    if (!checkSheetAndTimings(options, error) || !checkScale(*options, error))
        return false;
    if (!checkFlashes(options, error))
        return false;
    if (!chooseOutput(options, error))
        return false;
    if (!options->outVideo.empty() && !checkVideoOptions(options, error))
        return false;
    if (!checkExact(*options, error))
        return false;
    // Taken last, once the sheet and video defaults have settled the size, so that a video without
    // --mode is judged as 1280x720. A negative shape matches no known aspect and leaves the
    // default in place.
    int shape = vortAspectOfMode(options->width, options->height);
    if (!options->aspectGiven && shape >= 0)
        options->aspect = shape;
    return true;
}
