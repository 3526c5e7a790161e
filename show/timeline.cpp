// The director's timeline: every window, ramp and weight of the show, in patterns, as pure
// functions, and each flat layer's complete draw records; the glow's look is show/glow_look.cpp.
// Relies only on the shared ease of the numeric helpers and the blend bits of the flag word.
#include "show/timeline.h"

#include "render/numeric.h"
#include "render/render_state.h"
#include "show/assets.h"
#include "show/cues.h"
#include "show/glow_look.h"

#include <cmath>

float showFold(float x)
{
    return x <= 1.0f ? x : 2.0f - x;
}

// Inside (start, end), strictly: 1 - rate (t - start); elsewhere 0 (unless already set).
static void fallingRamp(float t, float start, float end, float rate, float *value)
{
    if (t > start && t < end)
        *value = 1.0f - rate * (t - start);
}

FlashCut showFlashCut(float t)
{
    FlashCut result{0.0f, 0.0f};
    for (int i = 0; i < CUE_FLASH_COUNT; i++) {
        fallingRamp(t, CUE_FLASH_STARTS[i], CUE_FLASH_ENDS[i], 2.0f, &result.flash);
        fallingRamp(t, CUE_CUT_INS[i], CUE_FLASH_ENDS[i], 4.0f, &result.cutIn);
    }
    return result;
}

int showClipIndex(float t, float cutIn)
{
    int k = (int)(6.0f * t + (float)(int)t);
    if (t < 3.75f)
        return 0;
    if (t < CUE_DROP)
        return k % 2;
    if (t < CUE_FLASHES || cutIn == 0.0f)
        return k % 12;
    return 7;
}

float showStretch(const float *s)
{
    return 0.25f * vortEase(2.0f * s[2] + s[1] + 4.0f * s[3] - 6.0f);
}

float showPump(float t, float flash, const float *s)
{
    float w = t < 16.0f ? 2.0f * vortEase(6.0f * sinf(4.0f * VORT_PI * t) - 5.0f)
                        : 2.0f * vortEase(6.0f * sinf(8.0f * VORT_PI * t) - 3.0f);
    float p = (1.0f - flash) * (w + 0.1f * sinf(16.0f * VORT_PI * t)) * s[0];
    if (t < 3.0f)
        p += 0.5f;
    else if (t < 4.0f)
        p += 0.5f * (1.0f - (t - 3.0f));
    return p;
}

float showPumpBoost(float t, float pump, const float *s)
{
    if (t >= CUE_DROP)
        return pump;
    float swell = 0.7f + 0.3f * sinf(3.0f * VORT_PI * t + s[0]);
    if (t < 11.0f)
        return pump + 0.45f * swell;
    float u = t - 11.0f;
    return pump + 0.45f * swell * (1.0f - u * u);
}

ShowScene showSceneAt(float t)
{
    for (int scene = SHOW_SCENE_COUNT - 1; scene > 0; scene--)
        if (showScenes[scene].showsAt(t))
            return (ShowScene)scene;
    return (ShowScene)0;
}

float showGrain(float t, const float *s)
{
    return 0.05f * s[2] + 0.05f * s[3] + 0.1f + 0.125f * (1.0f - vortEase(t / CUE_DROP));
}

float showSharpenThreshold(float t)
{
    if (t > 21.5f && t < 22.0f)
        return 4.0f;
    return 1.75f + 0.25f * sinf(VORT_PI * t / 2.0f);
}

float showSharpenContrast(float t)
{
    return vortEase(sinf(2.0f * VORT_PI * t));
}

int showWallSlide(float t, int i, int j, int n)
{
    // Each term is an integer added to a 32-bit float sum, so late in the show the sum rounds.
    float sum = 16.0f * t;
    sum += (float)std::abs((int)(20.0f * t * sinf(1.3f * j)));
    sum += (float)std::abs((int)(14.0f * t * cosf(1.4f * i)));
    sum += (float)std::abs((int)(3.0f * sinf(1.6f * i)));
    sum += (float)std::abs((int)(5.0f * cosf(1.21f * j)));
    sum += (float)n;
    return (int)sum % SHOW_SLIDE_COUNT;
}

SlideShowMode showSlideShowMode(float ts)
{
    if (ts >= CUE_BREAK && ts <= 21.0f)
        return SLIDES_NONE;
    if ((int)(8.0f * ts) % 8 == 4)
        return SLIDES_FLASH;
    bool on = (ts >= 4.0f && ts < CUE_DROP) || (ts >= 16.0f && ts < 20.0f) || (ts >= 23.0f && ts < 25.5f) ||
              ts >= 32.5f;
    if (!on)
        return SLIDES_NONE;
    return (int)(4.0f * ts) % 2 == 0 ? SLIDES_VERTICAL : SLIDES_HORIZONTAL;
}


// The video layers and the slide show stop at 34.25; the opening video runs until 3.
static const float VIDEO_LAYERS_END = CUE_FINALE;
static const float OPENING_VIDEO_END = 3.0f;

static void add(ShowDrawList *list, const ShowDraw &draw)
{
    if (list->count < SHOW_MAX_DRAWS)
        list->draws[list->count++] = draw;
}

static ShowDraw fill(ShowPicture picture, float alpha, unsigned flags)
{
    return ShowDraw{QUAD_FILL, picture, 0, alpha, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}, flags};
}

static ShowDraw scaled(ShowPicture picture, float alpha, float sx, float sy, float sz, unsigned flags)
{
    return ShowDraw{QUAD_SCALED, picture, 0, alpha, {sx, sy, sz}, {0.0f, 0.0f}, flags};
}

static ShowDraw sprite(ShowPicture picture, int slide, float alpha, float sx, float sy, float sz, float x, float y,
                       unsigned flags)
{
    return ShowDraw{QUAD_SPRITE, picture, slide, alpha, {sx, sy, sz}, {x, y}, flags};
}

void showVideoLayer(float t, float cutIn, float pump, ShowDrawList *list)
{
    if (t >= VIDEO_LAYERS_END)
        return;
    // The cut-in hides the scene and fades to black within a quarter pattern.
    if (cutIn > 0.0f)
        add(list, fill(PICTURE_VIDEO, cutIn, 0));
    else
        add(list, fill(PICTURE_VIDEO, 0.5f * vortEase(1.5f * pump - 0.25f), VORT_ADD));
}

void showDarkSlide(float t, const float *s, ShowDrawList *list)
{
    add(list, sprite(PICTURE_SLIDE, (int)(16.0f * t) % SHOW_SLIDE_COUNT, vortEase(s[3] * s[1] - 0.25f), 2.0f, -2.0f, 0.0f,
                     0.2f * sinf(3.0f * s[2]), 0.2f * cosf(2.0f * s[1]), VORT_MULINV));
}

// One conveyor picture: `ahead` slides after the pattern's own, its alpha spectrum bin `bin`.
static void addConveyorCard(float ts, float ahead, int bin, float x, float y, const float *s, unsigned flags,
                            ShowDrawList *list)
{
    add(list, sprite(PICTURE_SLIDE, (int)(ts + ahead) % SHOW_SLIDE_COUNT, s[bin], 0.5f, -0.75f, 1.0f, x, y, flags));
}

// The left column moves up and the right one down; across, both move right. Each picture crosses
// the screen in half a pattern.
static void addConveyors(float ts, SlideShowMode mode, const float *s, unsigned flags, ShowDrawList *list)
{
    float h = 2.0f * ts;
    float u = fmodf(h - 0.5f, 1.0f);
    float v = fmodf(h, 1.0f);
    if (mode == SLIDES_VERTICAL) {
        addConveyorCard(ts, 0.0f, 2, -0.5f, 3.0f * u - 1.5f, s, flags, list);
        addConveyorCard(ts, 1.0f, 3, -0.5f, 3.0f * v - 1.5f, s, flags, list);
        addConveyorCard(ts, 2.0f, 0, 0.5f, 1.5f - 3.0f * u, s, flags, list);
        addConveyorCard(ts, 3.0f, 1, 0.5f, 1.5f - 3.0f * v, s, flags, list);
    } else if (mode == SLIDES_HORIZONTAL) {
        addConveyorCard(ts, 0.0f, 3, 2.0f * u - 1.0f, 0.0f, s, flags, list);
        addConveyorCard(ts, 1.0f, 3, 2.0f * v - 1.0f, 0.0f, s, flags, list);
    }
}

void showSlideShow(float ts, const float *s, unsigned flags, ShowDrawList *list, bool gentle)
{
    SlideShowMode mode = showSlideShowMode(ts);
    if (mode != SLIDES_FLASH) {
        addConveyors(ts, mode, s, flags, list);
        return;
    }
    int slide = (int)(16.0f * ts) % SHOW_SLIDE_COUNT;
    float x = 0.04f * (s[2] + s[1]);
    float softened = gentle ? SHOW_GENTLE_SLIDE_FLASH : 1.0f;
    add(list, sprite(PICTURE_SLIDE, slide, softened * s[1], 0.625f, -0.9375f, 1.0f, x, 0.0f, flags));
    // The streak, the same slide a hundred times wider, belongs to the adding layer only.
    if (flags == VORT_ADD)
        add(list, sprite(PICTURE_SLIDE, slide, softened * s[3], 62.5f, -0.9375f, 1.0f, x, 0.0f, VORT_ADD));
}

// The wall's windows: the first shows in the frame and again over the glow, the second only in
// the frame.
struct WallWindow {
    float start, end;
    bool overGlow;
};
static const WallWindow WALL_WINDOWS[] = {{6.0f, 8.0f, true}, {22.0f, 24.0f, false}};

static const WallWindow *wallWindow(float t, ShowPlace place)
{
    for (const WallWindow &window : WALL_WINDOWS)
        if (t >= window.start && t < window.end && (place == PLACE_IN_FRAME || window.overGlow))
            return &window;
    return nullptr;
}

// Each cell is a blue tile under a slide that changes many times a pattern; a brightness wave runs
// through the wall.
void showSlideWall(float t, const float *s, ShowPlace place, ShowDrawList *list)
{
    const WallWindow *window = wallWindow(t, place);
    if (!window)
        return;
    float g = vortEase(1.5f * showFold(t - window->start));
    int n = 0;
    for (int i = -2; i <= 2; i++)
        for (int j = -1; j <= 1; j++, n++) {
            float alpha = (0.5f * s[1] + 0.5f * s[3] + 0.2f + 0.3f * sinf(8.0f * t + 0.3f * i + 0.3f * i * j)) * g;
            float x = 0.5f * i, y = 0.75f * j;
            add(list, sprite(PICTURE_BLUE_TILE, 0, alpha, 0.25f, -0.375f, 1.0f, x, y, VORT_ADD));
            add(list, sprite(PICTURE_SLIDE, showWallSlide(t, i, j, n), alpha, 0.25f, -0.375f, 1.0f, x, y, VORT_ADD));
        }
}

void showOpeningVideo(float t, ShowDrawList *list)
{
    if (t < OPENING_VIDEO_END)
        add(list, fill(PICTURE_VIDEO, vortEase(1.5f * showFold(t / 1.5f) - 0.25f), VORT_ADD));
}

void showPumpVideo(float t, float boostedPump, ShowDrawList *list)
{
    if (t < VIDEO_LAYERS_END)
        add(list, fill(PICTURE_VIDEO, 0.5f * vortEase(1.5f * boostedPump - 0.5f) * vortEase(t - 0.25f), VORT_ADD));
}

static void addCaption(ShowPicture picture, float alpha, float sx, float sy, ShowDrawList *list)
{
    add(list, sprite(picture, 0, alpha, sx, sy, 1.0f, 0.005f, -0.005f, VORT_MULINV));
    add(list, scaled(picture, alpha, sx, sy, 1.0f, VORT_ADD));
}

void showCaption(float t, ShowDrawList *list)
{
    static const ShowPicture opening[3] = {PICTURE_LOGO, PICTURE_TITLE, PICTURE_CREDITS};
    for (int k = 0; k < 3; k++) {
        float start = 2.0f * k;
        if (t >= start && t < start + 2.0f) {
            addCaption(opening[k], vortEase(1.5f * showFold(t - start) - 0.25f), 0.66f, -0.5f, list);
            return;
        }
    }
    if (t >= CUE_QUOTE && t < CUE_QUOTE + 2.0f)
        addCaption(PICTURE_QUOTE, vortEase(2.0f * showFold(1.5f * (t - CUE_QUOTE)) - 0.125f), 0.99f, -0.375f, list);
}

ShowScreenPasses showScreenPasses(float t, const float *s)
{
    ShowScreenPasses passes;
    passes.threshold = showSharpenThreshold(t);
    passes.contrast = showSharpenContrast(t);
    passes.width = 1.0f - 0.5f * s[2];
    passes.stretch = showStretch(s);
    passes.splitLevel = 0.25f + 0.25f * s[2];
    passes.splitShift = 0.02f * s[2];
    return passes;
}

bool showDrawIsInvisible(const ShowDraw &draw)
{
    return draw.alpha == 0.0f && (draw.flags == VORT_ADD || draw.flags == VORT_MULINV);
}

// The share of the window picture the visible records of list cover, overlaps counted each time.
static float coveredShare(const ShowDrawList &list)
{
    float share = 0.0f;
    for (int k = 0; k < list.count; k++) {
        const ShowDraw &draw = list.draws[k];
        if (!showDrawIsInvisible(draw))
            share += draw.quad == QUAD_FILL ? 1.0f : std::min(1.0f, fabsf(draw.scale[0] * draw.scale[1]));
    }
    return share;
}

// Below SHOW_LAYERS_SCALE the layers over the glow may go into the texture holding half the window
// picture, so that a picture drawn a quarter of the window's size does not pay for its videos,
// slides and captions at the window's. There they cost a quarter of their pixels and the picture's
// magnification into the texture a quarter of the window's, while the last magnification to the
// window is paid either way: worth it once they cover a third of the window. The slides and
// captions come out a little softer; from half scale up every picture is as the window draws it.
static bool layersHalfSize(const ShowDrawList &overGlow, float smallestPicture)
{
    return smallestPicture < SHOW_LAYERS_SCALE && coveredShare(overGlow) > 1.0f / 3.0f;
}

ShowFrame showFrame(float t, const float *s, bool gentle, float smallestPicture)
{
    ShowFrame frame{};
    FlashCut fc = showFlashCut(t);
    frame.flash = fc.flash;
    frame.cutIn = fc.cutIn;
    frame.clip = showClipIndex(t, fc.cutIn);
    frame.scene = showSceneAt(t);
    frame.sceneTime = showScenes[frame.scene].animationTime(t, s);

    // The first video layer takes the pump as it is; the glow and the video over it take it after
    // the early swell.
    float pump = showPump(t, fc.flash, s);
    float boosted = showPumpBoost(t, pump, s);
    // The slide show runs on jittered time and stops with the video layers.
    float ts = t + 0.02f * (s[2] + s[0] + s[3]);
    bool slideShow = t < VIDEO_LAYERS_END;

    showVideoLayer(t, fc.cutIn, pump, &frame.underGrain);
    showDarkSlide(t, s, &frame.underGrain);
    frame.grain = showGrain(t, s);
    if (slideShow)
        showSlideShow(ts, s, VORT_ADD, &frame.overGrain, gentle);
    showSlideWall(t, s, PLACE_IN_FRAME, &frame.overGrain);
    frame.passes = showScreenPasses(t, s);
    frame.glow = showGlowLook(t, boosted, fc.flash, s, gentle);
    showOpeningVideo(t, &frame.overGlow);
    showPumpVideo(t, boosted, &frame.overGlow);
    if (slideShow)
        showSlideShow(ts, s, VORT_MULINV, &frame.overGlow, gentle);
    showSlideWall(t, s, PLACE_OVER_GLOW, &frame.overGlow);
    showCaption(t, &frame.overGlow);
    frame.layersHalfSize = layersHalfSize(frame.overGlow, smallestPicture);
    return frame;
}
