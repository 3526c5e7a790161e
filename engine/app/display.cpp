// The display record and the sizes derived from it. No dependencies, so every layer can read it
// without reaching up into the startup order.
#include "app/display.h"

VortDisplay vortDisplay;

const int &vortFullscreen = vortDisplay.fullscreen;
const int &vortAntiAlias = vortDisplay.antiAlias;
const int &vortDisplayMode = vortDisplay.mode;
const int &vortScreenWidth = vortDisplay.width;
const int &vortScreenHeight = vortDisplay.height;
const float &vortAspect = vortDisplay.aspect;
const float &vortLetterbox = vortDisplay.letterbox;
const int &vortScreenTexWidth = vortDisplay.texWidth;
const int &vortScreenTexHeight = vortDisplay.texHeight;

int vortNextPow2(int n)
{
    for (int i = 0; i < 16; i++)
        if ((1 << i) < n && n <= (1 << (i + 1)))
            return 1 << (i + 1);
    return 0;
}

void vortSetAspect(float aspect)
{
    vortDisplay.aspect = aspect;
    vortDisplay.letterbox = (float)((double)aspect / (16.0 / 9.0));
}

void vortSizeScreenTextures()
{
    vortDisplay.texWidth = vortNextPow2(vortDisplay.width);
    vortDisplay.texHeight = vortNextPow2((int)(vortDisplay.height * vortDisplay.letterbox));
}
