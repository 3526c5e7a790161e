// Placeholder helicopter scene: a plain background until the scene lands.
#include "show/scenes.h"

#include <GL/gl.h>

void drawHelicopterScene(float, float, int, int, int, Texture *)
{
    glClearColor(0.12f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
