// vort-capture: the show's engine and startup order without the dialog or the sound card. A
// virtual clock renders chosen moments or stretches of the show to PNG files, or measures speed.
#include "app/errors.h"
#include "app/startup.h"
#include "app/timer.h"
#include "app/window.h"
#include "audio/music.h"
#include "show/director.h"
#include "tools/capture/options.h"
#include "tools/capture/png_writer.h"

#include <GL/gl.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

static void stderrSink(VortMessageKind kind, const char *text)
{
    fprintf(stderr, "VORT %s: %s\n", kind == VORT_MESSAGE_ERROR ? "error" : "warning", text);
}

static double patternsToMs(double patterns)
{
    return patterns * 16.0 / VORT_MUSIC_BPM * 60000.0;
}

static double msToPatterns(double ms)
{
    return ms / 60000.0 * VORT_MUSIC_BPM / 16.0;
}

// Puts the music, and the timer the clips pace by, at the first whole millisecond whose clock
// reading is at least `patterns`: a frame is never drawn before its moment, so a time window that
// opens at that moment is open in it. The clock reads whole milliseconds as a float, which can
// fall just short when the moment itself is a whole millisecond; the next one is then taken.
static void placeMusic(double patterns)
{
    int ms = (int)std::ceil(patternsToMs(patterns));
    vortMusicSetVirtualPosition(ms);
    if (vortMusicTime() < patterns)
        vortMusicSetVirtualPosition(++ms);
    vortSetVirtualTicks((unsigned)ms);
}

// Everything the show needs before its first frame, with the clock and display made virtual.
static void startEngine(const CaptureOptions &options)
{
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    vortMessageSink = stderrSink;
    vortFatalStatus = 1;
    vortEnterExecutableFolder();
    vortUseVirtualTime(0);
    vortSetVirtualDisplay(options.width, options.height);
    vortSetDefaults();
    vortFullscreen = 0;
    vortAntiAlias = options.antiAlias;
    vortAspect = captureAspect(options.aspect);
    vortLetterbox = captureLetterbox(options.aspect);
    vortOpenDisplay();
    vortLoadShow();
    vortShowStarted += 1;
    vortMusicUseVirtualOutput();
    vortMusicPlay(VORT_MUSIC_FILE, VORT_MUSIC_BPM, 0);
}

struct FrameSink {
    const CaptureOptions &options;
    std::vector<unsigned char> pixels;
    long drawn = 0;
};

// Draws the frame at a music position in patterns; writes it to path when path is not empty.
static void drawAt(FrameSink *sink, double patterns, const std::string &path)
{
    placeMusic(patterns);
    drawShowFrame();
    sink->drawn++;
    if (sink->options.spectrum) {
        vortSpectrumUpdate();
        // Nine decimals show the float position exactly enough to tell a moment from the one before.
        printf("%.9f,%.6f,%.6f,%.6f,%.6f\n", vortMusicTime(), vortSpectrum[0], vortSpectrum[1],
               vortSpectrum[2], vortSpectrum[3]);
    }
    if (!path.empty()) {
        int w = vortScreenWidth, h = vortScreenHeight;
        sink->pixels.resize((size_t)w * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, sink->pixels.data());
        if (!writePngBottomUp(path.c_str(), w, h, sink->pixels.data()))
            vortFatalf("cannot write %s", path.c_str());
    }
    vortSwap();
}

// Frames of [fromMs, toMs) at the virtual frame rate, numbered from the start of the stretch.
static void drawStretch(FrameSink *sink, double fromMs, double toMs, const char *pattern)
{
    double step = 1000.0 / sink->options.fps;
    for (long n = 0; vortQuit == 0; n++) {
        double ms = fromMs + n * step;
        if (ms >= toMs)
            break;
        std::string path;
        if (pattern && !sink->options.outDir.empty()) {
            char name[64];
            snprintf(name, sizeof name, pattern, n);
            path = sink->options.outDir + "/" + name;
        }
        drawAt(sink, msToPatterns(ms), path);
    }
}

static void preroll(FrameSink *sink, double patterns)
{
    double start = patterns - sink->options.preroll;
    drawStretch(sink, patternsToMs(start < 0.0 ? 0.0 : start), patternsToMs(patterns), nullptr);
}

static void drawMoments(FrameSink *sink)
{
    for (double t : sink->options.at) {
        preroll(sink, t);
        char name[64];
        snprintf(name, sizeof name, "at_%.4f.png", t);
        drawAt(sink, t, sink->options.outDir.empty() ? "" : sink->options.outDir + "/" + name);
    }
}

// The show lasts 37 patterns; a run with neither --at nor --from/--to covers all of it.
static void drawRange(FrameSink *sink, double from, double to)
{
    preroll(sink, from);
    drawStretch(sink, patternsToMs(from), patternsToMs(to), "frame_%06ld.png");
}

// Creates the output folder and makes its path absolute: the engine runs from its own folder.
static bool prepareOutDir(std::string *dir)
{
    char *absolute = nullptr;
    if ((mkdir(dir->c_str(), 0777) != 0 && errno != EEXIST) || !(absolute = realpath(dir->c_str(), nullptr))) {
        fprintf(stderr, "vort-capture: cannot create %s\n", dir->c_str());
        return false;
    }
    *dir = absolute;
    free(absolute);
    return true;
}

int main(int argc, char **argv)
{
    CaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "vort-capture: %s\n%s", error.c_str(), captureUsage());
        return 2;
    }
    if (options.bench)
        options.outDir.clear();
    if (!options.outDir.empty() && !prepareOutDir(&options.outDir))
        return 2;
    startEngine(options);
    FrameSink sink{options, {}, 0};
    auto begin = std::chrono::steady_clock::now();
    if (!options.at.empty())
        drawMoments(&sink);
    else
        drawRange(&sink, options.range ? options.from : 0.0, options.range ? options.to : 37.0);
    glFinish();  // the frames are timed once the renderer has drawn them, not when queued
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    vortMusicStop();
    vortCloseWindow();
    if (options.bench)
        printf("frames: %ld\nseconds: %.3f\nfps: %.2f\n", sink.drawn, seconds, sink.drawn / seconds);
    return 0;
}
