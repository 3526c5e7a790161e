// Command-line options of vort-capture, parsed into one plain record.
#pragma once

#include "audio/sound_device.h"
#include "host/option_table.h"
#include "host/scale_control.h"

#include <string>
#include <vector>

// Where pictures go when no --out is given, in the current folder.
constexpr const char *CAPTURE_DEFAULT_DIR = "vort-frames";

struct CaptureOptions {
    int width = 1024;            // 1280 x 720 for a video unless --mode
    int height = 768;
    bool modeGiven = false;
    int aspect = 0;              // 0 = 4:3, 1 = 16:10, 2 = 16:9, as the setup dialog numbers them; without
                                 // --aspect the mode's own shape when it is one of them
    bool aspectGiven = false;
    bool antiAlias = false;
    std::vector<double> at;      // single moments, in patterns
    bool range = false;          // --from and/or --to given
    double from = 0.0;
    bool toGiven = false;        // without --to a stretch runs to the end of the music
    double to = 0.0;
    double fps = 30.0;           // 60 for a video unless given
    bool fpsGiven = false;
    double preroll = 0.5;
    bool prerollGiven = false;
    // --exact: every frame kept is the frame of a run of the whole show from pattern 0 with the same
    // options, warmed up on that run's frames before it; a stretch keeps that run's frames inside it.
    bool exact = false;
    // --resume: keep the frames of an interrupted recording that are whole and draw the rest (exactly).
    bool resume = false;
    // --segment I-J: only the stretch's frames I to J (from 0), into the recording's parts folder.
    bool segmentGiven = false;
    long segmentFirst = 0, segmentLast = 0;
    bool join = false;           // --join: the video from the parts folder's segments, drawing nothing
    int listSegments = 0;        // --list-segments N: print the plan cut into N segments, drawing nothing
    // Draw the preroll frames at full size, as the show does, rather than into one-pixel viewports;
    // the frames written are the same either way.
    bool drawPreroll = false;
    std::string outDir;          // --out without a video ending: a folder of PNG files; CAPTURE_DEFAULT_DIR
                                 // when nothing else is asked for (no --out, --bench or --spectrum)
    std::string outVideo;        // --out FILE.mp4 or FILE.mkv
    int crf = 18;                // H.264 quality of a video: 0 (lossless) to 51
    bool bench = false;
    // Draw through the reference path (every pass on its own, copied from the back buffer).
    bool reference = false;
    // Draw the fire and smoke in full at every picture scale, not thinned below half scale.
    bool fullFire = false;
    bool spectrum = false;
    std::string sheetPath;       // --sheet FILE.png: one picture of thumbnails instead of frames
    double every = 0.25;         // patterns between the sheet's thumbnails
    bool everyGiven = false;
    std::string timingsPath;     // --timings FILE.csv: the benchmark's time for every frame
    std::string flashesPath;     // --flashes FILE.csv: every frame measured for flashing (60 fps unless --fps)
    bool gentle = false;         // --gentle (or VORT_GENTLE): the flash limiter on every frame
    std::string dataFolder;      // --data DIR: files that take the place of the default data/ ones
    std::string glslFolder;      // --glsl DIR: the same for glsl/
    // --scale S: every frame at picture scale S (1: the window's resolution); --scale auto with
    // --bench: the controller from the measured frame times, aiming at --target-fps.
    VortScaleRun scale = {false, 1.0f};
    bool scaleGiven = false;
    bool targetGiven = false;
    bool stats = false;          // --stats: one line of figures on standard error at the end
    bool version = false;        // --version: print the version line and exit
    bool help = false;           // --help: print the usage and exit
};

// The contact sheet's frames per second of show time unless --fps says otherwise: every frame
// steps the fire and smoke, and at this rate they build up between thumbnails as they do in the
// show, at a fraction of the frames of a recording.
constexpr double SHEET_FPS = 8.0;
// The closest spacing of the contact sheet's thumbnails, in patterns: one beat.
constexpr double SHEET_MIN_EVERY = 1.0 / 16.0;

// The rate every capture's sound is cut at: the music layer's.
constexpr int CAPTURE_SAMPLE_RATE = VORT_MIX_RATE;

// Whether a path names a video: it ends in .mp4 or .mkv, in any case.
bool isVideoPath(const std::string &path);
// Whether a path given to --out names a file of a kind vort-capture does not write (foo.avi,
// shot.png, song.mp3) rather than a folder: no folder of that name exists.
bool namesOtherFile(const std::string &path);
// Samples of sound per frame at fps, when that is a whole number; 0 otherwise.
int samplesPerFrame(double fps);

// Fills options from argv; on a bad or missing value returns false with a message in error (a
// folder that does not exist is named with the reason).
bool parseCaptureOptions(int argc, char **argv, CaptureOptions *options, std::string *error);

// The usage text, printed by --help and after a bad command line.
const char *captureUsage();


// ---- Internal ----------------------------------------------------------------------------------
// The rows the parser and the usage text come from, declared for the test that checks them
// against each other and against the manual page.
extern const OptionTable<CaptureOptions> captureOptionTable;
