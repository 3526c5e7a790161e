// The display record and the sizes derived from it. No dependencies, so every layer can read it
// without reaching up into the startup order.
#include "app/display.h"

VortDisplay vortDisplay;

int &vortFullscreen = vortDisplay.fullscreen;
int &vortAntiAlias = vortDisplay.antiAlias;
int &vortDisplayMode = vortDisplay.mode;
int &vortScreenWidth = vortDisplay.width;
int &vortScreenHeight = vortDisplay.height;
float &vortAspect = vortDisplay.aspect;
float &vortLetterbox = vortDisplay.letterbox;
int &vortScreenTexWidth = vortDisplay.texWidth;
int &vortScreenTexHeight = vortDisplay.texHeight;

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
