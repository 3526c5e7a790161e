// Display modes, the probe and final windows with their GL contexts, presenting, the restore of
// the display on every way out, and the one handler all window events go through. Sits on SDL2.
#pragma once

struct SDL_Window;
union SDL_Event;

typedef void (*VortWndProc)(const SDL_Event *event);

struct VortDisplayMode {
    int width;
    int height;
    int bitsPerPixel;
    int refreshRate;
    const char *deviceName;
};

// Mode number index of the default display (-1: the current desktop mode); false when there is
// no such mode. Bits per pixel are the mode's bytes per pixel times 8.
bool vortReadDisplayMode(int index, VortDisplayMode *mode);

// Headless use: the display offers exactly one mode of this size, and windows open hidden (on
// SDL's offscreen driver when there is no X or Wayland display); the probe window is a small one,
// so that a mode too large for GL is refused by the size check rather than by a window that
// cannot be made.
void vortSetVirtualDisplay(int width, int height);
// The author's windowed preview: the same single mode of this size, with visible windows.
void vortSetWindowedDisplay(int width, int height);

// The show's window title and depth-buffer bits, the probe's and the final window's alike.
constexpr const char *VORT_WINDOW_TITLE = "VORT";
constexpr int VORT_WINDOW_DEPTH_BITS = 16;

// The probe window: switches the display when full screen, sets vortScreenWidth/Height from the
// mode, makes an ordinary double-buffered GL context current. Null on failure.
SDL_Window *vortOpenWindow(int fullscreen, int depthBits, const char *title, int x, int y,
                           VortWndProc windowProc);

// Replaces the probe by the final window: 8-bit RGBA, the given depth bits, no stencil, and four
// samples when antiAlias is on. 1 on success, 0 on failure.
int vortReopenWindow(int fullscreen, int depthBits, const char *title, int x, int y,
                     VortWndProc windowProc, int antiAlias);

// A window of the given client size, full screen in the given mode or at (x, y); the GL
// attributes must already be set. Warns "RegisterClass failed" and returns null on failure.
SDL_Window *vortCreateWindow(const char *title, int x, int y, const VortDisplayMode *mode, int fullscreen);

// Leaves full screen, releases the final context and window (and the probe's, should a fatal
// error come between the two), shows the cursor.
void vortCloseWindow();

// The show's visible window (the final one, else the probe) to own a message box; null when none.
SDL_Window *vortMessageBoxParent();

void vortSwap();
// 1 when presenting waits for the display's refresh (the driver kept a swap interval), so the time
// spent in vortSwap is a wait and not the frame's cost.
int vortSwapWaits();

// The window handler: key presses go to the key handler given to vortSetKeyHandler (none at
// first); closing the final window destroys it and posts the quit event.
void vortWndProc(const SDL_Event *event);
// The keys the engine tells apart; every other key is VORT_KEY_OTHER. The platform's key codes
// stay inside the window layer.
enum VortKey { VORT_KEY_OTHER, VORT_KEY_ESCAPE, VORT_KEY_PAUSE, VORT_KEY_PAGE_UP, VORT_KEY_PAGE_DOWN, VORT_KEY_HOME, VORT_KEY_F1 };
// What vortWndProc hands each key press to; null ignores keys. The startup order gives it the
// developer keys, so the window knows nothing of what a key means.
typedef void (*VortKeyFunction)(VortKey key);
void vortSetKeyHandler(VortKeyFunction handler);

// Hands one event to the handler of the windows.
void vortDispatchEvent(const SDL_Event *event);
// Takes one pending event, if any: the quit event adds one to vortQuit, and every event goes to
// the handler of the windows. 1 when there was one.
int vortPollEvent();

// Address of a GL entry point of the current context, or null.
void *vortWindowProcAddress(const char *name);

// Whether a multisampled pixel format can be asked for: SDL takes the attributes whenever its
// video subsystem is up. The final window sets every attribute it uses afresh.
int vortCanChooseMultisample();

// The display-change result code reported when SDL fails to leave full screen.
constexpr int VORT_DISP_CHANGE_FAILED = -1;

// ---- Internal ----------------------------------------------------------------------------------
// The window layer's own steps, declared for its tests.
// Name of a display-change result code, empty for codes outside the table.
const char *vortDisplayChangeName(int code);
