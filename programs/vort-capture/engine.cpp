// Starting the engine on a virtual clock and display, placing the music at each frame's moment,
// and the capture's way out.
#include "programs/vort-capture/engine.h"

#include "app/errors.h"
#include "app/run_tree.h"
#include "app/timer.h"
#include "app/window.h"
#include "audio/music.h"
#include "audio/sound_device.h"
#include "flashes/flash_limiter.h"
#include "host/option_table.h"
#include "host/startup.h"
#include "particles/fire.h"
#include "render/screen_quads.h"
#include "render/view.h"
#include "show/life_cycle.h"
#include "show/music_track.h"
#include "show/sections.h"
#include "programs/vort-capture/plan.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

VideoOutput captureVideo;
VideoOutput captureSegmentVideo;
volatile sig_atomic_t captureInterruption = 0;

static void stderrSink(VortMessageKind kind, const char *text)
{
    fprintf(stderr, "vort-capture: %s%s\n", kind == VORT_MESSAGE_ERROR ? "" : "warning: ", text);
}

void startEngine(const CaptureOptions &options)
{
    vortMessageSink = stderrSink;
    vortFindRunTree(options.dataFolder.c_str(), options.glslFolder.c_str());
    vortUseVirtualTime(0);
    vortChooseGentle(options.gentle);
    vortFireFullDetail = options.fullFire;
    VortDisplayRequest display;
    display.width = options.width;
    display.height = options.height;
    display.headless = true;
    display.antiAlias = options.antiAlias;
    display.aspect = options.aspect;
    display.reference = options.reference;
    vortOpenDisplayAs(display);
    vortLoadShow();
    vortShowStarted += 1;
    vortMusicUseVirtualOutput();
    vortMusicPlay(vortFindFile(VORT_MUSIC_FILE).c_str(), VORT_MUSIC_BPM, 0);
}

// The music, and the timer the clips pace by, go to the first whole millisecond whose clock
// reading is at least `patterns`: a frame is never drawn before its moment, so a time window that
// opens at that moment is open in it. The clock reads whole milliseconds as a float, which can
// fall just short when the moment itself is a whole millisecond; the next one is then taken.
// Under FUCK_VORT a missing or undecodable track leaves no stream and so no clock: the show's time
// is then frozen at each frame's moment (the smallest positive time stands for 0, which would mean
// a live clock).
void placeMusic(double patterns)
{
    if (!vortMusicStream) {
        vortFreezeClock(patterns > 0.0 ? (float)patterns : FLT_MIN);
        vortSetVirtualTicks((unsigned)std::ceil(capturePatternsToMs(patterns)));
        return;
    }
    int ms = (int)std::ceil(capturePatternsToMs(patterns));
    vortMusicSetVirtualPosition(ms);
    if (vortMusicTime() < patterns)
        vortMusicSetVirtualPosition(++ms);
    vortSetVirtualTicks((unsigned)ms);
}

// From the samples the music layer decoded.
double musicEnd()
{
    if (!vortMusicStream)
        return showSectionStarts[SHOW_SECTION_COUNT - 1] + CAPTURE_SILENT_TAIL;
    int64_t frames = 0;
    vortStreamSamples(vortMusicStream, &frames);
    return captureMsToPatterns(frames * 1000.0 / CAPTURE_SAMPLE_RATE);
}

std::vector<int16_t> musicSamples(int64_t start, int64_t count, int perFrame)
{
    int64_t frames = 0;
    const int16_t *pcm = vortMusicStream ? vortStreamSamples(vortMusicStream, &frames) : nullptr;
    return cutSamples(pcm, frames, start, count * perFrame);
}

[[noreturn]] static void endCapture(const std::string &text, int status)
{
    fputs(text.c_str(), stderr);
    abandonVideo(&captureVideo);
    abandonVideo(&captureSegmentVideo);
    vortMusicStop();
    vortCloseWindow();
    exit(status);
}

void failCapture(const std::string &message, int status)
{
    endCapture("vort-capture: " + message + "\n", status);
}

void refuseCapture(const std::string &message)
{
    endCapture(vortRefusal("vort-capture", message), 2);
}
