// The top of the engine: display and run-state globals, the startup order, the frame loop and
// shutdown.
#pragma once

#include <atomic>

struct Texture;

extern int vortFullscreen;
extern int vortLoop;
extern int vortAntiAlias;
extern int vortDisplayMode;
extern int vortScreenWidth;
extern int vortScreenHeight;
extern float vortAspect;
extern float vortLetterbox;
extern int vortScreenTexWidth;
extern int vortScreenTexHeight;
// Only ever incremented: by the quit event, Escape and the music's end (from the audio thread).
extern std::atomic<int> vortQuit;
extern int vortShowStarted;
extern Texture *vortWhiteTexture;

// The show's music and tempo.
extern const char *const VORT_MUSIC_FILE;
constexpr float VORT_MUSIC_BPM = 169.0f;

// The smallest power of two 2..65536 that is at least n; 0 for n <= 1 and n > 65536.
int vortNextPow2(int n);

// Startup step 1: full screen, 1024 x 768.
void vortSetDefaults();
// Startup steps 1-10: defaults, setup dialog (anything but Run ends the process), display.
void vortInit();
// Startup steps 3-9: probe window, render-texture sizes, capability and framebuffer checks,
// default textures, vertex-program set-up.
void vortOpenDisplay();
// Startup steps 11-13: every asset behind the loading bar, then a cleared, presented frame.
void vortLoadShow();

// One turn of the frame loop: handles exactly one pending event, or, when there is none, draws
// one frame and presents it. Returns 1 when a frame was drawn.
int vortFrameTurn(void (*drawFrame)());
// Turns until vortQuit is nonzero.
void vortFrameLoop(void (*drawFrame)());

// Makes the executable's folder the working directory, so data/ and glsl/ resolve beside it.
void vortEnterExecutableFolder();

// The whole life cycle of the show; returns the process status.
int vortRunShow();
