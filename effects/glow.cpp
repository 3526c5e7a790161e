// The glow chain, written level by level through the render target and composited additively.
// Every pass draws into the lower-left corner of the back buffer and copies it out.
#include "effects/glow.h"

#include "render/render_state.h"
#include "render/view.h"
#include "texture/render_to_texture.h"

#include <GL/gl.h>
#include <cmath>

// One polygon over the picture with texture coordinates 0..1 shifted by (du, dv).
static void drawShiftedQuad(float du, float dv)
{
    glBegin(GL_POLYGON);
    glTexCoord2f(du, dv);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f + du, dv);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f + du, 1.0f + dv);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(du, 1.0f + dv);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

// The state a blur pass needs on top of the binding: plain textured polygons, no depth.
static void plainPassState()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_ALPHA_TEST);
    glDepthMask(GL_FALSE);
}

// Writes level i + 1 as the average of taps shifted copies of level i; tint only for level 1.
static void blurLevel(TextureChain *chain, int i, float radius, int taps, const float *colour)
{
    Texture *source = &chain->levels[i];
    Texture *dest = &chain->levels[i + 1];
    vortRenderTarget = dest;
    vortOrtho(0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    vortBindTexture(source, VORT_CLAMP);
    plainPassState();
    float w = 1.0f / taps;
    if (i == 0)
        glColor4f(w * colour[0], w * colour[1], w * colour[2], w * colour[3]);
    else
        glColor4f(w, w, w, w);
    for (int j = 0; j < taps; j++) {
        float a = 2.0f * (float)M_PI * j / taps;
        if (j == 0) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
        }
        drawShiftedQuad(sinf(a) * radius / dest->width, cosf(a) * radius / dest->height);
    }
    vortGrabScreen(dest);
}

// Multiplies the frame buffer by the grabbed level 1, squarePasses times, and grabs it again.
static void squareLevel1(TextureChain *chain, int squarePasses)
{
    for (int n = 0; n < squarePasses; n++) {
        vortBindTexture(&chain->levels[1], 0);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        drawShiftedQuad(0.0f, 0.0f);
    }
    vortGrabScreen(&chain->levels[1]);
}

void vortGlowBlur(TextureChain *chain, int squarePasses, float radius, int taps, const float *colour)
{
    vortGrabScreen(&chain->levels[0]);
    vortPushState();
    for (int i = 0; i + 1 < chain->count; i++) {
        blurLevel(chain, i, radius, taps, colour);
        if (i == 0 && squarePasses != 0)
            squareLevel1(chain, squarePasses);
    }
    vortPopState();
}

void vortGlowAdd(TextureChain *chain, float alpha, float level, unsigned flags)
{
    int d = chain->count - 1;
    int e = (int)floorf(level * d);
    if (e < 0)
        e = 0;
    if (e > d)
        e = d;
    float f = fmodf(level * d, 1.0f);
    vortPushState();
    if (!(flags & VORT_ADD)) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    vortBegin2D(flags | VORT_ADD);
    for (int i = e; i < chain->count; i++) {
        vortBindTexture(&chain->levels[i], VORT_CLAMP);
        float c = (i == e) ? (1.0f - f) * alpha : alpha;
        glColor4f(c, c, c, c);
        drawShiftedQuad(0.0f, 0.0f);
    }
    vortPopState();
}
