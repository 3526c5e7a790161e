// The display state every layer reads: the size of the display mode in use, the monitor aspect,
// the letterbox of the 16:9 picture and the power-of-two size of screen-sized render textures,
// in one record, vortDisplay.
//
// Who writes it: the startup (host/startup.cpp: the defaults, and the choices of a program's
// command line through vortOpenDisplayAs), the setup dialog (host/setup_procedure.cpp: the
// dialog's choices), the window layer (app/window.cpp: the size of the mode it opened) and the
// screen-texture sizing below; the capability check (render/caps.cpp) clears antiAlias when the
// adapter cannot multisample. Every other file only reads it, through the names below.
#pragma once

struct VortDisplay {
    // The dialog's display choices: full screen or windowed, multisampling, and the display-mode
    // index (-1: the desktop mode).
    int fullscreen = 0;
    int antiAlias = 0;
    int mode = -1;
    // The size of the display mode in use.
    int width = 0;
    int height = 0;
    // Monitor aspect chosen by the user (4/3, 1.6 or 16/9) and the fraction of the screen height
    // the 16:9 picture covers, aspect / (16/9).
    float aspect = 1.2f;
    float letterbox = 0.75f;
    // Screen-sized render textures: the width of the mode and the height of the picture, each
    // rounded up to a power of two.
    int texWidth = 0;
    int texHeight = 0;
};

extern VortDisplay vortDisplay;

// The record's fields under the names the show and the engine read them by, read-only: the writers
// named above write the record itself.
extern const int &vortFullscreen;
extern const int &vortAntiAlias;
extern const int &vortDisplayMode;
extern const int &vortScreenWidth;
extern const int &vortScreenHeight;
extern const float &vortAspect;
extern const float &vortLetterbox;
extern const int &vortScreenTexWidth;
extern const int &vortScreenTexHeight;

// The smallest power of two 2..65536 that is at least n; 0 for n <= 1 and n > 65536.
int vortNextPow2(int n);

// Sets the monitor aspect and, from it, the letterbox: aspect / (16/9), computed in double. The
// one writer of both once a choice is made (the dialog's or a command line's).
void vortSetAspect(float aspect);

// Screen-texture sizes from the screen size and the letterbox.
void vortSizeScreenTextures();
