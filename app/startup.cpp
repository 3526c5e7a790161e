// Startup order, frame loop and shutdown of the show, and the engine-wide display globals.
// Calls down into every subsystem; nothing below calls back up except through vortQuit.
#include "app/startup.h"

#include "app/errors.h"
#include "app/setup_dialog.h"
#include "app/timer.h"
#include "app/window.h"
#include "audio/music.h"
#include "render/caps.h"
#include "render/render_state.h"
#include "shader/vertex_setup.h"
#include "show/assets.h"
#include "show/director.h"
#include "texture/image_loading.h"

#include <SDL.h>
#include <unistd.h>

int vortFullscreen = 0;
int vortLoop = 0;
int vortAntiAlias = 0;
int vortDisplayMode = -1;
int vortScreenWidth = 0;
int vortScreenHeight = 0;
float vortAspect = 1.2f;
float vortLetterbox = 0.75f;
int vortScreenTexWidth = 0;
int vortScreenTexHeight = 0;
std::atomic<int> vortQuit{0};
int vortShowStarted = 0;
Texture *vortWhiteTexture = nullptr;

const char *const VORT_MUSIC_FILE = "data/Bass2.mp3";

int vortNextPow2(int n)
{
    for (int i = 0; i < 16; i++)
        if ((1 << i) < n && n <= (1 << (i + 1)))
            return 1 << (i + 1);
    return 0;
}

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
    vortScreenTexWidth = vortNextPow2(vortScreenWidth);
    vortScreenTexHeight = vortNextPow2((int)(vortScreenHeight * vortLetterbox));
    vortCheckCaps();
    vortCheckFramebuffer();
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

int vortRunShow()
{
    vortInit();
    vortLoadShow();
    vortSleep(2000);
    vortShowStarted += 1;
    vortMusicPlay(VORT_MUSIC_FILE, VORT_MUSIC_BPM, vortLoop);
    vortFrameLoop(drawShowFrame);
    vortMusicStop();
    vortCloseWindow();
    return 0;
}

void vortEnterExecutableFolder()
{
    char *base = SDL_GetBasePath();
    if (!base)
        return;
    if (chdir(base) != 0)
        vortWarnf("Cannot enter the folder of the executable: %s", base);
    SDL_free(base);
}
