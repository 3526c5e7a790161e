// The timeline director: one frame of the show in a fixed order of layers. Every decision comes
// from the timeline's frame record; this file only draws it, into the glow chain's first level and
// then over the window picture.
#include "show/director.h"

#include "app/frame_stages.h"
#include "app/timer.h"
#include "audio/music.h"
#include "effects/glow.h"
#include "flashes/flash_limiter.h"
#include "host/startup.h"
#include "render/caps.h"
#include "render/numeric.h"
#include "render/picture_scale.h"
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
#include <algorithm>
#include <cmath>

static float prevTime = 0.0f;
static float frameFlash = 0.0f;
const float &showPrevTime = prevTime;
const float &flashLevel = frameFlash;
static int firstFrameDone = 0;

static Texture *pictureTexture(const ShowDraw &draw)
{
    switch (draw.picture) {
    case PICTURE_VIDEO:
        return texVideo;
    case PICTURE_SLIDE:
        return slideTex[draw.slide];
    case PICTURE_BLUE_TILE:
        return texBlueTile;
    case PICTURE_LOGO:
        return texLogo;
    case PICTURE_TITLE:
        return texTitle;
    case PICTURE_CREDITS:
        return texCredits;
    case PICTURE_QUOTE:
        return texQuote;
    }
    return nullptr;
}

static void drawRecord(const ShowDraw &draw)
{
    Texture *texture = pictureTexture(draw);
    const float *scale = draw.scale;
    switch (draw.quad) {
    case QUAD_FILL:
        vortDrawSlide(texture, draw.alpha, draw.flags);
        break;
    case QUAD_SCALED:
        vortDrawSlideScaled(texture, draw.alpha, scale[0], scale[1], scale[2], draw.flags);
        break;
    case QUAD_SPRITE:
        vortDrawSprite(texture, draw.alpha, scale[0], scale[1], scale[2], draw.offset[0], draw.offset[1], 0.0f,
                       draw.flags);
        break;
    }
}

void showSetFlashLevel(float level)
{
    frameFlash = level;
}

// Many records fade to nothing and stay listed (the video layers between pumps, a slide between
// its showings); each would still cost a pass over its area, most of them the whole window.
static void drawRecords(const ShowDrawList &list)
{
    for (int k = 0; k < list.count; k++)
        if (!showDrawIsInvisible(list.draws[k]))
            drawRecord(list.draws[k]);
}

// Noise darkening the picture, two screen pixels a texel, jumping to a new place every frame.
static void drawFilmGrain(float g)
{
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

void drawSharpenPass(Texture *target, const ShowScreenPasses &passes)
{
    const SharpenUniforms &uniforms = sharpenUniforms;
    vortgl::glUseProgramObjectARB(progSharpen);
    vortgl::glUniform1iARB(uniforms.tex, 0);
    vortgl::glUniform1fARB(uniforms.width, (float)target->width);
    vortgl::glUniform1fARB(uniforms.height, (float)target->height);
    vortgl::glUniform1fARB(uniforms.threshold, passes.threshold);
    vortgl::glUniform1fARB(uniforms.contrast, passes.contrast);
    vortBindUnit(target->name, 0, GL_TEXTURE_2D);
    vortDrawSlideScaled(target, passes.width, 1.0f + passes.stretch, 1.0f, 1.0f, 0);
    vortgl::glUseProgramObjectARB(0);
}

void drawColourSplit(Texture *target, const ShowScreenPasses &passes)
{
    float stretch = 1.0f + passes.stretch;
    glColor3f(0.0f, 0.0f, 0.25f);
    vortDrawSpritePlain(target, stretch, 1.0f + passes.splitShift, 1.0f, 0.0f, 0.0f, 0.0f, VORT_ADD);
    glColor3f(0.0f, passes.splitLevel, 0.0f);
    vortDrawSpritePlain(target, stretch, 1.0f, 1.0f, passes.splitShift, 0.0f, 0.0f, VORT_ADD);
    glColor3f(passes.splitLevel, 0.0f, 0.0f);
    vortDrawSpritePlain(target, stretch, 1.0f, 1.0f, -passes.splitShift, 0.0f, 0.0f, VORT_ADD);
}

void drawVignette()
{
    vortDrawSlideScaled(texVignette, 1.0f, 1.0f, -1.0f, 1.0f, VORT_MUL);
    vortDrawSlideScaled(texVignette, 1.0f, 1.0f, 1.0f, 1.0f, VORT_MUL);
}

// The frame target. The fast path draws into a texture of its own, since the screen passes read
// it while they write the glow chain's first level. The reference path keeps the frame in that
// first level itself, as the one-pass-at-a-time road of a frame always has: the picture is drawn
// in the back buffer and copied there, the screen passes draw over that copy, and the blur starts
// from it; a second screen-sized texture would only add a copy per frame.
static Texture *frameTarget()
{
    return vortFastDrawing ? texScreen : &glowChain->levels[0];
}

void drawScreenPasses(Texture *target, const ShowScreenPasses &passes)
{
    // The passes draw over the copied picture in the glow chain's first level: the frame's own
    // target on the reference path, a texture drawn into directly on the fast path.
    vortGrabScreen(target);
    vortSetRenderTarget(&glowChain->levels[0]);
    drawSharpenPass(target, passes);
    drawColourSplit(target, passes);
    drawVignette();
}

void drawShowFrame()
{
    drawShowFrameAt(vortMusicTime());
}

void drawShowFrameAt(float t)
{
    VortStageScope stage(VORT_STAGE_DIRECTOR);
    showTimeStep = t - prevTime;
    prevTime = t;
    vortSpectrumUpdate();
    if (!firstFrameDone) {
        vortResetState(vortBlack);
        firstFrameDone = 1;
    }
    Texture *target = frameTarget();
    vortSetRenderTarget(target);

    ShowFrame frame = showFrame(t, vortSpectrum, vortGentle != 0, vortFastDrawing ? vortPictureScale : 1.0f);
    frameFlash = frame.flash;
    vortEnterStage(VORT_STAGE_CLIPS);
    vortVideoUpdate(videoClips[frame.clip], texVideo, 20.0f, 0, 0, 0);

    vortEnterStage(VORT_STAGE_SCENE);
    showScenes[frame.scene].draw(frame.sceneTime, t, 0, 0, 0, target);
    vortEnterStage(VORT_STAGE_DIRECTOR);
    drawRecords(frame.underGrain);
    drawFilmGrain(frame.grain);
    drawRecords(frame.overGrain);

    vortEnterStage(VORT_STAGE_PASSES);
    drawScreenPasses(target, frame.passes);
    // texScreen is free by now (the screen passes have read it, or the reference path never drew
    // into it): below scale 1 it holds the glow's sum.
    vortEnterStage(VORT_STAGE_GLOW);
    Texture *layers = frame.layersHalfSize ? texLayers : nullptr;
    vortDrawGlow(glowChain, frame.glow, texScreen, layers);
    vortEnterStage(VORT_STAGE_LAYERS);
    drawRecords(frame.overGlow);
    if (layers)
        vortMagnify(layers, nullptr);
    vortEnterStage(VORT_STAGE_DIRECTOR);
    // The limiter goes by the clock the viewer watches: the timer, which vort-capture makes the
    // music's own.
    if (vortGentle)
        vortLimitFlashes(vortTicks() / 1000.0);
}
