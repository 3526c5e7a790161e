// The display state and the sizes derived from it. Plain globals with no dependencies, so every
// layer can read them without reaching up into the startup order.
#include "app/display.h"

int vortFullscreen = 0;
int vortAntiAlias = 0;
int vortDisplayMode = -1;
int vortScreenWidth = 0;
int vortScreenHeight = 0;
float vortAspect = 1.2f;
float vortLetterbox = 0.75f;
int vortScreenTexWidth = 0;
int vortScreenTexHeight = 0;

int vortNextPow2(int n)
{
    for (int i = 0; i < 16; i++)
        if ((1 << i) < n && n <= (1 << (i + 1)))
            return 1 << (i + 1);
    return 0;
}

void vortSizeScreenTextures()
{
    vortScreenTexWidth = vortNextPow2(vortScreenWidth);
    vortScreenTexHeight = vortNextPow2((int)(vortScreenHeight * vortLetterbox));
}
