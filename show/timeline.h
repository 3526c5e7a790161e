// The director's decisions as pure functions of the music position t (patterns, 32-bit float) and
// the four lowest spectrum bins s[0..3]: what is drawn when, how bright, from which picture.
// No GL; the director draws what these return.
//
// Where a layer's rule lives: each flat layer of a frame has one function below, named after the
// layer (showVideoLayer, showDarkSlide, showSlideShow, showSlideWall, showOpeningVideo,
// showPumpVideo, showCaption). It holds the layer's whole rule: its time window, its picture, its
// brightness, scale, offset and blend flags, and appends the layer's finished draw records in
// drawing order. showFrame calls them in the frame's order with the values they share (flash,
// cut-in, pump before and after the early swell, jittered time), so one ShowFrame holds every
// decision of a frame; the director walks it and draws each record as it is.
#pragma once

#include "effects/glow.h"
#include "show/scenes.h"

// x up to 1, then falling back: a ramp that rises over one unit and falls over the next.
float showFold(float x);

// The flash F of the four flashes and the opaque clip cut-in D inside each.
struct FlashCut {
    float flash;
    float cutIn;
};
FlashCut showFlashCut(float t);

// The index into the clip list of the clip on screen at t.
int showClipIndex(float t, float cutIn);

// The horizontal stretch W of the sharpened frame.
float showStretch(const float *s);

// The music pump P that drives the video layers and the glow, before and after the early swell.
float showPump(float t, float flash, const float *s);
float showPumpBoost(float t, float pump, const float *s);

// The scene drawn at t: the last row of showScenes that shows at t, else the first (the tank).
ShowScene showSceneAt(float t);

// Brightness of the film grain.
float showGrain(float t, const float *s);

// Uniforms of the sharpen pass.
float showSharpenThreshold(float t);
float showSharpenContrast(float t);

// With reduced flashing (gentle) the slide flash is drawn at this share of its brightness (the
// glow's bursts soften in show/glow_look.cpp). Outside those windows a gentle frame is decided
// exactly as a normal one.
constexpr float SHOW_GENTLE_SLIDE_FLASH = 0.5f;

// The slide cell (i, j) of the wall shows at t; n counts the cells in drawing order.
int showWallSlide(float t, int i, int j, int n);

// The slide-show layer at jittered time ts.
enum SlideShowMode { SLIDES_NONE, SLIDES_FLASH, SLIDES_VERTICAL, SLIDES_HORIZONTAL };
SlideShowMode showSlideShowMode(float ts);

// The picture a draw record shows: the live video, slide number `slide`, the wall's tile or one
// of the captions.
enum ShowPicture {
    PICTURE_VIDEO,
    PICTURE_SLIDE,
    PICTURE_BLUE_TILE,
    PICTURE_LOGO,
    PICTURE_TITLE,
    PICTURE_CREDITS,
    PICTURE_QUOTE,
};
// How a record covers the picture: the whole picture upright (vortDrawSlide), the whole picture
// scaled (vortDrawSlideScaled) or a sprite scaled and moved to its offset (vortDrawSprite).
enum ShowQuad { QUAD_FILL, QUAD_SCALED, QUAD_SPRITE };
// One flat quad of a layer, complete: the director draws it without a decision of its own.
struct ShowDraw {
    ShowQuad quad;
    ShowPicture picture;
    int slide;        // slideTex index, for PICTURE_SLIDE
    float alpha;
    float scale[3];   // QUAD_SCALED and QUAD_SPRITE
    float offset[2];  // QUAD_SPRITE: the centre
    unsigned flags;   // render-state flag word: 0 opaque, VORT_ADD, VORT_MULINV
};
// The most records one place of a frame holds: two video layers, four conveyor pictures, the
// wall's fifteen cells of two quads each and the caption's two.
constexpr int SHOW_MAX_DRAWS = 2 + 4 + 30 + 2;
struct ShowDrawList {
    ShowDraw draws[SHOW_MAX_DRAWS];
    int count;
};

// The layers, each appending its records for moment t (slide show: jittered time ts) to list.
// The video layer in the frame: the cut-in drawn opaque, otherwise the unboosted pump added.
void showVideoLayer(float t, float cutIn, float pump, ShowDrawList *list);
// The darkening slide, twice the picture's size, moved by the music.
void showDarkSlide(float t, const float *s, ShowDrawList *list);
// The slide flash (its streak only when flags is VORT_ADD) or the conveyors, combined by flags.
void showSlideShow(float ts, const float *s, unsigned flags, ShowDrawList *list, bool gentle = false);
// The wall of 5 x 3 cells, in the frame or over the glow: each of its windows says where it shows.
enum ShowPlace { PLACE_IN_FRAME, PLACE_OVER_GLOW };
void showSlideWall(float t, const float *s, ShowPlace place, ShowDrawList *list);
// The opening video over the glow, and the video added by the boosted pump.
void showOpeningVideo(float t, ShowDrawList *list);
void showPumpVideo(float t, float boostedPump, ShowDrawList *list);
// The caption of t: its dark shadow a little right and down, then the caption added over it.
void showCaption(float t, ShowDrawList *list);

// Every decision of one frame, in the order the director draws it.
// The screen passes of a frame: the sharpen filter's threshold and contrast, the width of its copy
// and the stretch W of every copy, and the colour split's green and red level and how far apart
// it pulls them.
struct ShowScreenPasses {
    float threshold, contrast;
    float width;
    float stretch;
    float splitLevel, splitShift;
};
ShowScreenPasses showScreenPasses(float t, const float *s);

// A record that can change no pixel, which the director does not draw: alpha 0, so the source is
// black, added or multiplied in as one minus itself.
bool showDrawIsInvisible(const ShowDraw &draw);

struct ShowFrame {
    float flash, cutIn;       // F, published to the scenes, and D
    int clip;                 // the clip advanced into texVideo
    ShowScene scene;
    float sceneTime;          // the scene's animation time
    ShowDrawList underGrain;  // video layer, dark slide
    float grain;              // film grain brightness
    ShowDrawList overGrain;   // slide show added, slide wall
    ShowScreenPasses passes;
    GlowLook glow;
    ShowDrawList overGlow;    // opening video, pump video, slide show darkening, slide wall, caption
    // The layers over the glow are drawn at half the window's size (texLayers) and magnified last.
    bool layersHalfSize;
};
// The frame at music position t with spectrum s, gentle or not. smallestPicture is the picture
// scale the glow is summed at when the layers over it could be drawn smaller (the fast path's),
// 1 otherwise.
ShowFrame showFrame(float t, const float *s, bool gentle = false, float smallestPicture = 1.0f);
