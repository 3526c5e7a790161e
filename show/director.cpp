// The timeline director: one frame of the show in a fixed order of layers. The decisions come
// from the timeline functions; this file only draws them, into the glow chain's first level and
// then over the window picture.
#include "show/director.h"

#include "app/startup.h"
#include "audio/music.h"
#include "effects/glow.h"
#include "render/caps.h"
#include "render/numeric.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "render/screen_quads.h"
#include "render/view.h"
#include "show/assets.h"
#include "show/scenes.h"
#include "show/timeline.h"
#include "texture/render_to_texture.h"
#include "video/video_clip.h"

#include <GL/gl.h>

float showPrevTime = 0.0f;
float flashLevel = 0.0f;
static int firstFrameDone = 0;

void drawSlideShow(float ts, unsigned flags)
{
    const float *s = vortSpectrum;
    SlideShowMode mode = showSlideShowMode(ts);
    if (mode == SLIDES_FLASH) {
        Texture *slide = slideTex[showFlashSlide(ts)];
        float x = 0.04f * (s[2] + s[1]);
        vortDrawSprite(slide, s[1], 0.625f, -0.9375f, 1.0f, x, 0.0f, 0.0f, flags);
        // The streak: the same slide a hundred times wider.
        if (flags == VORT_ADD)
            vortDrawSprite(slide, s[3], 62.5f, -0.9375f, 1.0f, x, 0.0f, 0.0f, VORT_ADD);
        return;
    }
    ConveyorCard cards[4];
    int count = showConveyorCards(ts, mode, cards);
    for (int k = 0; k < count; k++)
        vortDrawSprite(slideTex[cards[k].slide], s[cards[k].bin], 0.5f, -0.75f, 1.0f, cards[k].x, cards[k].y, 0.0f,
                       flags);
}

// The wall of 5 x 3 cells, each a blue tile under a slide that changes many times a pattern.
static void drawSlideWall(float t, bool inFrame)
{
    float start = showSlideWallStart(t, inFrame);
    if (start < 0.0f)
        return;
    float g = vortEase(1.5f * showFold(t - start));
    int n = 0;
    for (int i = -2; i <= 2; i++)
        for (int j = -1; j <= 1; j++, n++) {
            float alpha = showWallAlpha(t, i, j, g, vortSpectrum);
            vortDrawSprite(texBlueTile, alpha, 0.25f, -0.375f, 1.0f, 0.5f * i, 0.75f * j, 0.0f, VORT_ADD);
            vortDrawSprite(slideTex[showWallSlide(t, i, j, n)], alpha, 0.25f, -0.375f, 1.0f, 0.5f * i, 0.75f * j, 0.0f,
                           VORT_ADD);
        }
}

// Noise darkening the picture, two screen pixels a texel, jumping to a new place every frame.
static void drawFilmGrain(float t)
{
    float g = showGrain(t, vortSpectrum);
    vortPushState();
    vortBegin2D(VORT_MULINV);
    glColor4f(g, g, g, g);
    vortBindTexture(texNoise, 0);
    vortTexScale(0, 0.5f * vortScreenWidth / texNoise->width, 0.5f * vortScreenHeight / texNoise->height, 1.0f);
    float r1 = vortFrand();
    float r2 = vortFrand();
    vortTexTranslate(0, r1, r2, 0.0f);
    glBegin(GL_POLYGON);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    vortPopState();
}

static void setUniform(const char *name, float value)
{
    vortgl::glUniform1fARB(vortgl::glGetUniformLocationARB(progSharpen, name), value);
}

void drawSharpenPass(Texture *target, float t, float stretch)
{
    vortgl::glUseProgramObjectARB(progSharpen);
    vortgl::glUniform1iARB(vortgl::glGetUniformLocationARB(progSharpen, "tex"), 0);
    setUniform("width", (float)target->width);
    setUniform("height", (float)target->height);
    setUniform("threshold", showSharpenThreshold(t));
    setUniform("contrast", showSharpenContrast(t));
    vortBindUnit(target->name, 0, GL_TEXTURE_2D);
    vortDrawSlideScaled(target, 1.0f - 0.5f * vortSpectrum[2], 1.0f + stretch, 1.0f, 1.0f, 0);
    vortgl::glUseProgramObjectARB(0);
}

void drawColourSplit(Texture *target, float stretch)
{
    float s2 = vortSpectrum[2];
    glColor3f(0.0f, 0.0f, 0.25f);
    vortDrawSpritePlain(target, 1.0f + stretch, 1.0f + 0.02f * s2, 1.0f, 0.0f, 0.0f, 0.0f, VORT_ADD);
    glColor3f(0.0f, 0.25f + 0.25f * s2, 0.0f);
    vortDrawSpritePlain(target, 1.0f + stretch, 1.0f, 1.0f, 0.02f * s2, 0.0f, 0.0f, VORT_ADD);
    glColor3f(0.25f + 0.25f * s2, 0.0f, 0.0f);
    vortDrawSpritePlain(target, 1.0f + stretch, 1.0f, 1.0f, -0.02f * s2, 0.0f, 0.0f, VORT_ADD);
}

void drawVignette()
{
    vortDrawSlideScaled(texVignette, 1.0f, 1.0f, -1.0f, 1.0f, VORT_MUL);
    vortDrawSlideScaled(texVignette, 1.0f, 1.0f, 1.0f, 1.0f, VORT_MUL);
}

// The frame target: the glow chain's first level, into which the reference path copies the
// picture; on the fast path a texture of its own, since the screen passes read it while they
// write that level.
static Texture *frameTarget()
{
    return vortFastDrawing ? texScreen : &glowChain->levels[0];
}

void drawScreenPasses(Texture *target, float t, float stretch)
{
    // The passes draw over the copied picture in the glow chain's first level: the frame's own
    // target on the reference path, a texture drawn into directly on the fast path.
    vortGrabScreen(target);
    vortSetRenderTarget(&glowChain->levels[0]);
    drawSharpenPass(target, t, stretch);
    drawColourSplit(target, stretch);
    drawVignette();
}

static void drawCaption(float t)
{
    Texture *const images[4] = {texLogo, texTitle, texCredits, texQuote};
    Caption c = showCaption(t);
    if (c.image < 0)
        return;
    Texture *image = images[c.image];
    // A dark shadow a little right and down, then the caption added over it.
    vortDrawSprite(image, c.alpha, c.scaleX, c.scaleY, 1.0f, 0.005f, -0.005f, 0.0f, VORT_MULINV);
    vortDrawSlideScaled(image, c.alpha, c.scaleX, c.scaleY, 1.0f, VORT_ADD);
}

void drawShowFrame()
{
    float t = vortMusicTime();
    showTimeStep = t - showPrevTime;
    showPrevTime = t;
    vortSpectrumUpdate();
    const float *s = vortSpectrum;
    if (!firstFrameDone) {
        vortResetState(vortBlack);
        firstFrameDone = 1;
    }
    Texture *target = frameTarget();
    vortSetRenderTarget(target);

    FlashCut fc = showFlashCut(t);
    flashLevel = fc.flash;
    vortVideoUpdate(videoClips[showClipIndex(t, fc.cutIn)], texVideo, 20.0f, 0, 0, 0);
    slideTex[SHOW_SLIDE_COUNT - 1] = texVideo;
    float stretch = showStretch(s);
    float pump = showPump(t, fc.flash, s);

    if (showHelicopterCut(t))
        drawHelicopterScene(t, t, 0, 0, 0, target);
    else
        drawTankScene(showTankTime(t, s), t, 0, 0, 0, target);

    float ts = t + 0.02f * (s[2] + s[0] + s[3]);
    bool videoOn = showVideoLayersOn(t);
    if (videoOn) {
        VideoLayer layer = showVideoLayer(fc.cutIn, pump);
        vortDrawSlide(texVideo, layer.alpha, layer.flags);
    }
    DarkSlide dark = showDarkSlide(t, s);
    vortDrawSprite(slideTex[dark.slide], dark.alpha, 2.0f, -2.0f, 0.0f, dark.x, dark.y, 0.0f, VORT_MULINV);
    drawFilmGrain(t);
    if (videoOn)
        drawSlideShow(ts, VORT_ADD);
    drawSlideWall(t, true);

    drawScreenPasses(target, t, stretch);

    pump = showPumpBoost(t, pump, s);
    float glowColour[4];
    showGlowColour(t, pump, fc.flash, s, glowColour);
    vortGlowBlur(glowChain, 0, 2.0f, 5, glowColour);
    vortSetRenderTarget(nullptr);
    vortGlowAdd(glowChain, 1.0f, showGlowLevel(t, pump), 0);

    if (t < 3.0f)
        vortDrawSlide(texVideo, showOpeningVideoAlpha(t), VORT_ADD);
    if (videoOn) {
        vortDrawSlide(texVideo, showPumpVideoAlpha(t, pump), VORT_ADD);
        drawSlideShow(ts, VORT_MULINV);
    }
    drawSlideWall(t, false);
    drawCaption(t);
}
