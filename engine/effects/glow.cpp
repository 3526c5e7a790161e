// The glow chain, written level by level through the render target and composited additively.
// The reference path draws every tap and every level as a pass of its own into the lower-left
// corner of the back buffer and copies it out; the fast path draws the same taps straight into
// each level, with no clear and no copy.
#include "effects/glow.h"

#include "app/frame_stages.h"
#include "render/caps.h"
#include "render/picture_scale.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "render/view.h"
#include "texture/image_loading.h"
#include "texture/render_to_texture.h"

#include <GL/gl.h>
#include <cmath>

TextureChain *vortTextureChain()
{
    TextureChain *chain = new TextureChain{0, new Texture[VORT_CHAIN_MAX_LEVELS]};
    GLenum format = vortScreenFormat();
    int w = 0, h = 0;
    vortScreenTextureSize(&w, &h);
    // A very wide or tall screen halves one side to nothing first; such a level would hold no texel.
    while (w + h > 5 && w >= 1 && h >= 1 && chain->count < VORT_CHAIN_MAX_LEVELS) {
        vortMakeRenderTexture(&chain->levels[chain->count], w, h, VORT_NOMIPMAP, format);
        w /= 2;
        h /= 2;
        chain->count++;
    }
    return chain;
}

int vortPrepareGlowChain(TextureChain *chain)
{
    for (int i = 0; i < chain->count; i++)
        vortScaleWithPicture(&chain->levels[i]);
    int complete = 1;
    for (int i = 0; vortFastDrawing && i < chain->count; i++)
        complete = complete && vortMakeRenderTarget(&chain->levels[i], 0, 0);
    return complete;
}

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

// The colour of every tap of level i + 1: the weight 1 / taps, times the tint for level 1 only.
static void tapColour(int i, int taps, const float *colour, float *out)
{
    float w = 1.0f / taps;
    for (int k = 0; k < 4; k++)
        out[k] = i == 0 ? w * colour[k] : w;
}

// The taps as passes around a circle of radius texels of dest: the first replaces, the others add.
static void drawTapPasses(const Texture *dest, float radius, int taps)
{
    for (int j = 0; j < taps; j++) {
        if (j == 0) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
        }
        float a = 2.0f * (float)M_PI * j / taps;
        drawShiftedQuad(sinf(a) * radius / dest->width, cosf(a) * radius / dest->height);
    }
}

// Writes level i + 1 as the average of taps shifted copies of level i; tint only for level 1.
static void blurLevel(TextureChain *chain, int i, float radius, int taps, const float *colour)
{
    Texture *source = &chain->levels[i];
    Texture *dest = &chain->levels[i + 1];
    vortSetRenderTarget(dest);
    vortOrtho(0);
    // The back buffer is cleared so that no trace of the pass is left in the letterbox; a level
    // drawn into directly needs no clear, since the first tap covers it.
    if (!vortDrawsDirectly()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    vortBindTexture(source, VORT_CLAMP);
    plainPassState();
    float tint[4];
    tapColour(i, taps, colour, tint);
    glColor4f(tint[0], tint[1], tint[2], tint[3]);
    drawTapPasses(dest, radius, taps);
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

// The brightness of level i when the sum starts at level e, faded by f.
static float levelWeight(int i, int e, float f, float alpha)
{
    return (i == e) ? (1.0f - f) * alpha : alpha;
}

// One additive pass of texture over the picture at brightness c.
static void addPass(Texture *texture, float c)
{
    vortBindTexture(texture, VORT_CLAMP);
    glColor4f(c, c, c, c);
    drawShiftedQuad(0.0f, 0.0f);
}

// Each level's pass. A picture drawn at scale s < 1 holds log2(1 / s) fewer levels of detail, so
// its level j has the texels of level j + log2(1 / s) at scale 1: each level's pass takes the
// level that many places up (between two levels, a weighted pair of passes). The finer levels a
// small picture does not have take its finest blurred one, which carries the tint, or the frame.
static void drawLevelPasses(TextureChain *chain, float alpha, int e, float f)
{
    float shift = -log2f(vortPictureScale);
    for (int i = e; i < chain->count; i++) {
        float c = levelWeight(i, e, f, alpha);
        float finest = i > 0 ? 1.0f : 0.0f;
        float at = i - shift > finest ? i - shift : finest;
        int j = (int)at;
        float between = at - (float)j;
        addPass(&chain->levels[j], (1.0f - between) * c);
        if (between > 0.0f)
            addPass(&chain->levels[j + 1], between * c);
    }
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
    drawLevelPasses(chain, alpha, e, f);
    vortPopState();
}

void vortMagnify(Texture *picture, Texture *target)
{
    VortStageScope magnify(VORT_STAGE_MAGNIFY);
    vortSetRenderTarget(target);
    vortPushState();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    vortBegin2D(VORT_ADD);
    addPass(picture, 1.0f);
    vortPopState();
}

void vortDrawGlow(TextureChain *chain, const GlowLook &look, Texture *sum, Texture *into)
{
    // A level's used area shrinks with the picture, and the taps' offsets with it; the radius
    // grows back so that each level blurs over as many of its texels as at scale 1.
    vortGlowBlur(chain, look.squarePasses, look.radius / vortPictureScale, look.taps, look.tint);
    if (vortPictureScale >= 1.0f || !sum) {
        vortSetRenderTarget(nullptr);
        vortGlowAdd(chain, look.alpha, look.level, 0);
        return;
    }
    // Below scale 1 the levels are summed at the picture's own size and the sum is magnified to
    // the window in one pass: one window-sized pass a frame instead of one per level.
    vortSetRenderTarget(sum);
    vortGlowAdd(chain, look.alpha, look.level, 0);
    vortGrabScreen(sum);
    vortMagnify(sum, into);
}
