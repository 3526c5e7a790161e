// Placeholder director: a black picture until the timeline lands.
#include "show/director.h"

#include <GL/gl.h>

float showTimeStep = 0.0f;
float flashLevel = 0.0f;

void drawShowFrame()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
