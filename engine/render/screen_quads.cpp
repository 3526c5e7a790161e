// Fills, slides and sprites over the picture, each bracketed by a state push and pop, and the
// loading bar drawn and presented once per created asset until the show starts.
#include "render/screen_quads.h"

#include "app/window.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "render/view.h"

#include <GL/gl.h>
#include <GL/glu.h>

int vortLoadingSteps = 0;
int vortShowStarted = 0;

// Loading-bar steps that fill the whole picture width.
constexpr int LOADING_BAR_STEPS = 50;

void vortFillScreen(const float *colour, unsigned flags)
{
    vortPushState();
    vortBegin2D(flags);
    vortDisableTextures();
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_POLYGON);
    glVertex2f(-1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(-1.0f, -1.0f);
    glEnd();
    vortPopState();
}

// The slide polygon overhangs the picture by half on each side; clamping hides the overhang.
// Upright slides put the first image row (t = 0) at the top of the picture.
static void drawSlidePolygon(Texture *texture, float alpha, const float *scale, bool upright, unsigned flags)
{
    static const float corners[4][2] = {{-1.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, 1.5f}, {-1.5f, 1.5f}};
    vortPushState();
    vortBegin2D(flags);
    vortBindTexture(texture, flags | VORT_CLAMP);
    glColor4f(alpha, alpha, alpha, alpha);
    if (scale)
        glScalef(scale[0], scale[1], scale[2]);
    glBegin(GL_POLYGON);
    for (const auto &corner : corners) {
        float s = (corner[0] + 1.0f) * 0.5f;
        float t = (corner[1] + 1.0f) * 0.5f;
        glTexCoord2f(s, upright ? 1.0f - t : t);
        glVertex2f(corner[0], corner[1]);
    }
    glEnd();
    vortPopState();
}

void vortDrawSlide(Texture *texture, float alpha, unsigned flags)
{
    drawSlidePolygon(texture, alpha, nullptr, true, flags);
}

void vortDrawSlideScaled(Texture *texture, float alpha, float sx, float sy, float sz, unsigned flags)
{
    const float scale[3] = {sx, sy, sz};
    drawSlidePolygon(texture, alpha, scale, false, flags);
}

// The unit quad scaled by s and then moved by t; alpha null keeps the caller's colour.
static void drawSpriteQuad(Texture *texture, const float *alpha, const float *s, const float *t, unsigned flags)
{
    static const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    vortPushState();
    vortBegin2D(flags);
    vortBindTexture(texture, flags);
    if (alpha)
        glColor4f(*alpha, *alpha, *alpha, *alpha);
    glTranslatef(t[0], t[1], t[2]);
    glScalef(s[0], s[1], s[2]);
    glBegin(GL_POLYGON);
    for (const auto &corner : corners) {
        glTexCoord2f((corner[0] + 1.0f) * 0.5f, (corner[1] + 1.0f) * 0.5f);
        glVertex2f(corner[0], corner[1]);
    }
    glEnd();
    vortPopState();
}

void vortDrawSprite(Texture *texture, float alpha, float sx, float sy, float sz, float tx, float ty, float tz,
                    unsigned flags)
{
    const float s[3] = {sx, sy, sz};
    const float t[3] = {tx, ty, tz};
    drawSpriteQuad(texture, &alpha, s, t, flags);
}

void vortDrawSpritePlain(Texture *texture, float sx, float sy, float sz, float tx, float ty, float tz,
                         unsigned flags)
{
    const float s[3] = {sx, sy, sz};
    const float t[3] = {tx, ty, tz};
    drawSpriteQuad(texture, nullptr, s, t, flags);
}

int vortLoadingStep()
{
    if (vortShowStarted)
        return 0;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    vortSetViewport();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    float right = -1.0f + 2.0f * vortLoadingSteps / LOADING_BAR_STEPS;
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, 0.05f);
    glVertex2f(right, 0.05f);
    glVertex2f(right, -0.05f);
    glVertex2f(-1.0f, -0.05f);
    glEnd();
    vortSwap();
    return ++vortLoadingSteps;
}
