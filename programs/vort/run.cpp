// vort's life cycle: the engine's startup steps, then the show's own (11-18 in ARCHITECTURE.md)
// around the frame loop, with the author's preview, reloading and overlay.
#include "programs/vort/run.h"

#include "app/frame_stages.h"
#include "app/run_state.h"
#include "app/run_tree.h"
#include "app/watch.h"
#include "app/window.h"
#include "audio/music.h"
#include "host/hud.h"
#include "host/startup.h"
#include "render/screen_quads.h"
#include "show/director.h"
#include "show/life_cycle.h"
#include "show/music_track.h"

#include <cstdio>
#include <vector>

// The author's windowed preview opens without the dialog, in a window of the asked size.
static void openWindowed(const VortOptions &options)
{
    VortDisplayRequest display;
    display.width = options.width;
    display.height = options.height;
    display.antiAlias = options.antiAlias;
    display.aspect = options.aspect;
    vortOpenDisplayAs(display);
}

// Watches the folders of the tree the author can edit: an installed tree is never edited in place.
static void watchRunTree()
{
    std::vector<VortRunFolder> watched;
    for (const VortRunFolder &folder : vortRunFolders()) {
        if (folder.installed)
            fprintf(stderr, "vort: %s is an installed folder and is not watched; give --%s DIR with a copy of your own\n",
                    folder.path.c_str(), folder.name.c_str());
        else
            watched.push_back(folder);
    }
    if (!watched.empty())
        vortWatchFolders(watched);
}

// A loop plays the stream looping, so its end never ends the show even when the loop reaches
// past the music.
static void startMusic(const VortOptions &options)
{
    vortSetMusicLoop(options.loop ? (float)options.loopStart : 0.0f, options.loop ? (float)options.loopEnd : 0.0f);
    vortMusicPlay(vortFindFile(VORT_MUSIC_FILE).c_str(), VORT_MUSIC_BPM, vortLoop || options.loop);
    if (options.fromGiven)
        vortMusicSeek((float)options.from);
}

// The position the music starts at: --from's, or the start, brought into the author's loop as the
// clock brings it.
static float firstMoment(const VortOptions &options)
{
    float moment = options.fromGiven ? (float)options.from : 0.0f;
    if (options.loop && (moment < options.loopStart || moment >= options.loopEnd))
        moment = (float)options.loopStart;
    return moment;
}

// The table of where the frames' time went, and every frame's stages in the file.
static void reportStages(const std::string &path)
{
    vortStopStages();
    const std::vector<VortStageFrame> &frames = vortStageClock.frames;
    if (!frames.empty())
        fprintf(stderr, "timeline:\n%s", vortStageTable(frames).c_str());
    std::string error;
    if (!vortWriteStageFrames(path, frames, &error))
        fprintf(stderr, "vort: %s\n", error.c_str());
}

int vortRunShow(const VortOptions &options)
{
    if (options.windowed)
        openWindowed(options);
    else
        vortInit();
    vortQuitOnStopSignals();
    vortLoadShow();
    vortShowStarted += 1;
    // The two seconds after loading measure the show's first moment, unseen, for the scale the
    // show starts at.
    vortFrameScale = options.scale;
    float holdMoment = firstMoment(options);
    vortFrameHold([holdMoment] { drawShowFrameAt(holdMoment); }, 2000);
    startMusic(options);
    if (options.watch)
        watchRunTree();
    vortHudOn = options.hud;
    if (!options.timelinePath.empty())
        vortStartStages();
    vortFrameLoop(vortDrawAuthorFrame);
    if (options.stats)
        fprintf(stderr, "%s\n", vortStatsLine(vortFrameStats).c_str());
    if (!options.timelinePath.empty())
        reportStages(options.timelinePath);
    vortWatchStop();
    vortMusicStop();
    vortCloseWindow();
    return vortShowEndStatus();
}
