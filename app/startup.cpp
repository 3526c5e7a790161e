// Startup order, frame loop and shutdown of the show, and the engine-wide run-state globals.
// Calls down into every subsystem; nothing below calls back up except through vortQuit.
#include "app/startup.h"

#include "app/errors.h"
#include "app/hud.h"
#include "app/run_tree.h"
#include "app/setup_dialog.h"
#include "app/timer.h"
#include "app/watch.h"
#include "app/window.h"
#include "audio/music.h"
#include "render/caps.h"
#include "render/render_state.h"
#include "shader/vertex_setup.h"
#include "show/assets.h"
#include "show/director.h"
#include "texture/image_loading.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

int vortFullscreen = 0;
int vortLoop = 0;
int vortAntiAlias = 0;
int vortDisplayMode = -1;
std::atomic<int> vortQuit{0};
int vortShowStarted = 0;
int vortReferenceDrawing = 0;
Texture *vortWhiteTexture = nullptr;

const char *const VORT_MUSIC_FILE = "data/Bass2.mp3";

void vortSetDefaults()
{
    vortFullscreen = 1;
    vortScreenWidth = 1024;
    vortScreenHeight = 768;
}

void vortInit()
{
    vortSetDefaults();
    if (vortRunSetupDialog() != 1)
        exit(0);
    vortOpenDisplay();
}

void vortOpenDisplay()
{
    if (!vortOpenWindow(vortFullscreen, 16, "VORT", 0, 0, vortWndProc))
        vortFatal("Error occured while creating a window!");
    vortSizeScreenTextures();
    vortCheckScreenSize();
    vortCheckCaps();
    vortCheckFramebuffer();
    vortChooseDrawing(vortReferenceDrawing || getenv("VORT_REFERENCE"));
    vortCreateDefaultTextures();
    vortCgInit();
}

void vortLoadShow()
{
    loadShowAssets();
    vortResetState(vortBlack);
    vortSwap();
}

int vortFrameTurn(void (*drawFrame)())
{
    SDL_Event event;
    if (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            vortQuit += 1;
        vortDispatchEvent(&event);
        return 0;
    }
    drawFrame();
    vortSwap();
    return 1;
}

void vortFrameLoop(void (*drawFrame)())
{
    while (vortQuit == 0)
        vortFrameTurn(drawFrame);
}

// The author's windowed preview opens without the dialog, in a window of the asked size.
static void openWindowed(const VortOptions &options)
{
    vortSetDefaults();
    vortFullscreen = 0;
    vortAntiAlias = options.antiAlias;
    vortAspect = vortAspectValue(options.aspect);
    vortLetterbox = vortAspectLetterbox(options.aspect);
    vortSetWindowedDisplay(options.width, options.height);
    vortOpenDisplay();
}

void vortDrawAuthorFrame()
{
    vortWatchPoll(reloadShowFile);
    drawShowFrame();
    vortDrawHud(showPrevTime);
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
    vortMusicLoopStart = options.loop ? (float)options.loopStart : 0.0f;
    vortMusicLoopEnd = options.loop ? (float)options.loopEnd : 0.0f;
    vortMusicPlay(vortFindFile(VORT_MUSIC_FILE).c_str(), VORT_MUSIC_BPM, vortLoop || options.loop);
    if (options.fromGiven)
        vortMusicSeek((float)options.from);
}

int vortRunShow(const VortOptions &options)
{
    if (options.windowed)
        openWindowed(options);
    else
        vortInit();
    vortLoadShow();
    vortSleep(2000);
    vortShowStarted += 1;
    startMusic(options);
    if (options.watch)
        watchRunTree();
    vortHudOn = options.hud;
    vortFrameLoop(vortDrawAuthorFrame);
    vortWatchStop();
    vortMusicStop();
    vortCloseWindow();
    return 0;
}

bool vortPositionsInMusic(const VortOptions &options, std::string *error)
{
    if (!options.fromGiven && !options.loop)
        return true;
    double length = vortMusicLength(vortFindFile(VORT_MUSIC_FILE).c_str(), VORT_MUSIC_BPM);
    // The clock counts whole milliseconds: a position within one of the end is the end.
    double end = length + 1.0 / 1000.0 / 60.0 * VORT_MUSIC_BPM / 16.0;
    char text[200];
    if (length <= 0.0)
        return true;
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
