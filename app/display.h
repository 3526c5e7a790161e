// The display state every layer reads: the size of the display mode in use, the monitor aspect,
// the letterbox of the 16:9 picture and the power-of-two size of screen-sized render textures.
// Written by the setup dialog, startup and the window layer; read by app/, render/ and texture/.
#pragma once

// The dialog's display choices: full screen or windowed, multisampling (cleared again by the
// capability check when the adapter has none), and the display-mode index (-1: the desktop mode).
extern int vortFullscreen;
extern int vortAntiAlias;
extern int vortDisplayMode;

extern int vortScreenWidth;
extern int vortScreenHeight;
// Monitor aspect chosen by the user (4/3, 1.6 or 16/9) and the fraction of the screen height the
// 16:9 picture covers, vortAspect / (16/9).
extern float vortAspect;
extern float vortLetterbox;
extern int vortScreenTexWidth;
extern int vortScreenTexHeight;

// The smallest power of two 2..65536 that is at least n; 0 for n <= 1 and n > 65536.
int vortNextPow2(int n);

// Screen-texture sizes from the screen size and the letterbox: the width of the mode and the
// height of the picture, each rounded up to a power of two.
void vortSizeScreenTextures();
