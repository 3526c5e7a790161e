// The windows, GL contexts and display modes of the show, over SDL2's video subsystem. Every
// full-screen switch is undone by vortCloseWindow, which the fatal-error road also takes.
#include "app/window.h"

#include "app/display.h"
#include "app/errors.h"
#include "app/run_state.h"

#include <SDL.h>
#include <cstdlib>

struct WindowSet {
    SDL_Window *window;
    SDL_GLContext context;
};

constexpr int VORT_HEADLESS_PROBE_SIZE = 16;

// The window layer's record: the probe and final windows with their contexts, the handlers events
// go to, and the virtual display.
struct WindowLayer {
    WindowSet probe = {};
    WindowSet final = {};
    int probeClosing = 0;
    VortWndProc windowHandler = nullptr;
    VortKeyFunction keyHandler = nullptr;
    // A display of one fixed mode, read from no device: headless (its windows hidden) or the
    // author's windowed preview.
    bool virtualDisplay = false;
    bool hiddenWindows = false;
    VortDisplayMode virtualMode = {1024, 768, 32, 60, "virtual"};
};
static WindowLayer layer;

static bool initVideo()
{
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    return SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool vortReadDisplayMode(int index, VortDisplayMode *mode)
{
    if (layer.virtualDisplay) {
        *mode = layer.virtualMode;
        return index <= 0;
    }
    if (!initVideo())
        return false;
    SDL_DisplayMode sdlMode;
    int rc = index < 0 ? SDL_GetDesktopDisplayMode(0, &sdlMode) : SDL_GetDisplayMode(0, index, &sdlMode);
    if (rc != 0)
        return false;
    mode->width = sdlMode.w;
    mode->height = sdlMode.h;
    mode->bitsPerPixel = SDL_BYTESPERPIXEL(sdlMode.format) * 8;
    mode->refreshRate = sdlMode.refresh_rate;
    const char *name = SDL_GetDisplayName(0);
    mode->deviceName = name ? name : "";
    return true;
}

static void setFixedMode(int width, int height, bool hidden)
{
    layer.virtualDisplay = true;
    layer.hiddenWindows = hidden;
    layer.virtualMode.width = width;
    layer.virtualMode.height = height;
}

// Hidden windows need a desktop to belong to: without an X or Wayland display, SDL's offscreen
// driver (EGL on Mesa) stands in. Windows always has a desktop.
static void useOffscreenWithoutDesktop()
{
#ifndef _WIN32
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
#endif
}

void vortSetVirtualDisplay(int width, int height)
{
    useOffscreenWithoutDesktop();
    setFixedMode(width, height, true);
}

void vortSetWindowedDisplay(int width, int height)
{
    setFixedMode(width, height, false);
}

// The window of vortCreateWindow. The final window's failure is reported by its caller in one
// fatal message, so it asks for no warning of its own.
static SDL_Window *createWindow(const char *title, int x, int y, const VortDisplayMode *mode, int fullscreen,
                                bool warn)
{
    Uint32 flags = SDL_WINDOW_OPENGL | (layer.hiddenWindows ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window *window = initVideo() ? SDL_CreateWindow(title, x, y, mode->width, mode->height, flags) : nullptr;
    if (!window && warn)
        vortWarn("RegisterClass failed");
    if (window && fullscreen) {
        SDL_DisplayMode sdlMode = {SDL_PIXELFORMAT_UNKNOWN, mode->width, mode->height, mode->refreshRate, nullptr};
        if (SDL_SetWindowDisplayMode(window, &sdlMode) != 0 ||
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
            SDL_DestroyWindow(window);
            return nullptr;
        }
    }
    return window;
}

SDL_Window *vortCreateWindow(const char *title, int x, int y, const VortDisplayMode *mode, int fullscreen)
{
    return createWindow(title, x, y, mode, fullscreen, true);
}

// Makes a GL context for the window current; false (with nothing left behind) on failure.
static bool makeContext(WindowSet *set)
{
    set->context = SDL_GL_CreateContext(set->window);
    if (set->context && SDL_GL_MakeCurrent(set->window, set->context) == 0)
        return true;
    if (set->context)
        SDL_GL_DeleteContext(set->context);
    set->context = nullptr;
    return false;
}

static void releaseSet(WindowSet *set)
{
    if (set->context) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(set->context);
    }
    if (set->window)
        SDL_DestroyWindow(set->window);
    *set = WindowSet{};
}

SDL_Window *vortOpenWindow(int fullscreen, int depthBits, const char *title, int x, int y,
                           VortWndProc windowProc)
{
    VortDisplayMode mode;
    if (!vortReadDisplayMode(vortDisplayMode, &mode))
        return nullptr;
    vortDisplay.width = mode.width;
    vortDisplay.height = mode.height;
    layer.windowHandler = windowProc;

    // The ordinary format: the mode's colour bits, no alpha, the requested depth, double buffered.
    int channelBits = mode.bitsPerPixel >= 24 ? 8 : 5;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // The probe of a fixed mode only lends its context to the checks, among them the one that
    // refuses a mode too large for GL, which must come before a window of that size is asked for.
    VortDisplayMode probeMode = mode;
    if (layer.virtualDisplay)
        probeMode.width = probeMode.height = VORT_HEADLESS_PROBE_SIZE;
    layer.probe.window = vortCreateWindow(title, x, y, &probeMode, fullscreen);
    if (!layer.probe.window)
        return nullptr;
    SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
    if (!makeContext(&layer.probe))
        return nullptr;
    return layer.probe.window;
}

// The attributes of the final format: 8-bit RGBA, no stencil, double buffered, 1 x 4 samples
// when anti-aliased.
static void setFinalAttributes(int depthBits, int antiAlias)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, antiAlias ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, antiAlias ? 4 : 0);
}

int vortReopenWindow(int fullscreen, int depthBits, const char *title, int x, int y,
                     VortWndProc windowProc, int antiAlias)
{
    layer.probeClosing = 1;
    releaseSet(&layer.probe);
    layer.probeClosing = 0;

    VortDisplayMode mode;
    if (!vortReadDisplayMode(vortDisplayMode, &mode))
        return 0;
    layer.windowHandler = windowProc;
    setFinalAttributes(depthBits, antiAlias);
    // X11 fixes a window's pixel format when it is created, so a window or context that cannot be
    // made with these attributes is the case of no suitable format.
    layer.final.window = createWindow(title, x, y, &mode, fullscreen, false);
    if (layer.final.window && makeContext(&layer.final)) {
        SDL_GL_SetSwapInterval(0);
        return 1;
    }
    vortFatal(antiAlias ? "Did not find any suitable pixelformats with multisampling, try without FSAA"
                        : "Did not find any suitable pixelformats without multisampling, try with FSAA");
    return 0;
}

void *vortWindowProcAddress(const char *name)
{
    return SDL_GL_GetProcAddress(name);
}

int vortCanChooseMultisample()
{
    return SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1) == 0;
}

const char *vortDisplayChangeName(int code)
{
    switch (code) {
    case 1: return "DISP_CHANGE_RESTART";
    case -4: return "DISP_CHANGE_BADFLAGS";
    case -1: return "DISP_CHANGE_FAILED";
    case -2: return "DISP_CHANGE_BADMODE";
    case -3: return "DISP_CHANGE_NOTUPDATED";
    default: return "";
    }
}

// Leaves full screen (SDL ties the mode switch to the window, so before the window goes) and
// releases the set; false when the display could not be restored.
static bool restoreAndRelease(WindowSet *set)
{
    bool restored = vortFullscreen != 1 || !set->window || SDL_SetWindowFullscreen(set->window, 0) == 0;
    releaseSet(set);
    return restored;
}

void vortCloseWindow()
{
    // A fatal error between the probe and the final window still finds the probe switched to
    // full screen: X keeps a changed mode after the process ends, so the probe is restored too.
    bool restored = restoreAndRelease(&layer.final);
    restored = restoreAndRelease(&layer.probe) && restored;
    SDL_ShowCursor(SDL_ENABLE);
    if (!restored)
        vortWarnf("Error restoring display mode: %s", vortDisplayChangeName(VORT_DISP_CHANGE_FAILED));
}

SDL_Window *vortMessageBoxParent()
{
    if (layer.hiddenWindows)
        return nullptr;
    return layer.final.window ? layer.final.window : layer.probe.window;
}

void vortSwap()
{
    if (layer.final.window)
        SDL_GL_SwapWindow(layer.final.window);
}

int vortSwapWaits()
{
    return layer.final.window && SDL_GL_GetSwapInterval() != 0;
}

// Closing the final window destroys it and posts the quit event; the probe's end never does.
static void destroyWindowOf(Uint32 windowId)
{
    if (!layer.final.window || SDL_GetWindowID(layer.final.window) != windowId || layer.probeClosing)
        return;
    releaseSet(&layer.final);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

static VortKey engineKey(SDL_Keycode code)
{
    static const struct {
        SDL_Keycode code;
        VortKey key;
    } keys[] = {{SDLK_ESCAPE, VORT_KEY_ESCAPE}, {SDLK_PAUSE, VORT_KEY_PAUSE},       {SDLK_PAGEUP, VORT_KEY_PAGE_UP},
                {SDLK_PAGEDOWN, VORT_KEY_PAGE_DOWN}, {SDLK_HOME, VORT_KEY_HOME}, {SDLK_F1, VORT_KEY_F1}};
    for (const auto &entry : keys)
        if (entry.code == code)
            return entry.key;
    return VORT_KEY_OTHER;
}

void vortWndProc(const SDL_Event *event)
{
    if (event->type == SDL_KEYDOWN) {
        if (layer.keyHandler)
            layer.keyHandler(engineKey(event->key.keysym.sym));
    } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE)
        destroyWindowOf(event->window.windowID);
}

void vortSetKeyHandler(VortKeyFunction handler)
{
    layer.keyHandler = handler;
}

void vortDispatchEvent(const SDL_Event *event)
{
    if (layer.windowHandler)
        layer.windowHandler(event);
}

int vortPollEvent()
{
    SDL_Event event;
    if (!SDL_PollEvent(&event))
        return 0;
    if (event.type == SDL_QUIT)
        vortQuit += 1;
    vortDispatchEvent(&event);
    return 1;
}
