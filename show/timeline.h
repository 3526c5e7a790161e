// The director's decisions as pure functions of the music position t (patterns, 32-bit float) and
// the four lowest spectrum bins s[0..3]: what is drawn when, how bright, from which picture.
// No GL; the director draws what these return.
#pragma once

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

// Whether the helicopter scene is drawn at t instead of the tank scene, and the tank's time.
bool showHelicopterCut(float t);
float showTankTime(float t, const float *s);

// The full-picture video layer under the post-processing: opaque cut-in or additive pump.
struct VideoLayer {
    float alpha;
    unsigned flags;
};
bool showVideoLayersOn(float t);
VideoLayer showVideoLayer(float cutIn, float pump);

// The darkening slide under the post-processing: which slide, how dark, where.
struct DarkSlide {
    int slide;
    float alpha;
    float x, y;
};
DarkSlide showDarkSlide(float t, const float *s);

// Brightness of the film grain.
float showGrain(float t, const float *s);

// Uniforms of the sharpen pass.
float showSharpenThreshold(float t);
float showSharpenContrast(float t);

// The first-level tint of the glow chain, gain and end ramp included (four floats).
void showGlowColour(float t, float pump, float flash, const float *s, float colour[4]);
// The gain G of the glow, bursts and flash included.
float showGlowGain(float t, float flash, const float *s);
// The chain position the glow is added from.
float showGlowLevel(float t, float pump);

// The video layers over the glow: the opening fade and the pump layer.
float showOpeningVideoAlpha(float t);
float showPumpVideoAlpha(float t, float pump);

// The slide wall: the start of its window (6 or 22), or -1 when it is off. The wall in the frame
// (inFrame) has both windows, the wall over the glow only the first.
float showSlideWallStart(float t, bool inFrame);
// Brightness of cell (i, j) with the wall's fade g, and the slide cell n shows.
float showWallAlpha(float t, int i, int j, float g, const float *s);
int showWallSlide(float t, int i, int j, int n);

// The slide-show layer at jittered time ts.
enum SlideShowMode { SLIDES_NONE, SLIDES_FLASH, SLIDES_VERTICAL, SLIDES_HORIZONTAL };
SlideShowMode showSlideShowMode(float ts);
int showFlashSlide(float ts);
// One conveyor picture: slide index, the spectrum bin that is its alpha, its centre.
struct ConveyorCard {
    int slide;
    int bin;
    float x, y;
};
// The conveyor pictures of a vertical or horizontal mode, in drawing order; returns their count.
int showConveyorCards(float ts, SlideShowMode mode, ConveyorCard cards[4]);

// The caption of t: an image (0 logo, 1 title, 2 credits, 3 quote) with its alpha and its
// half-width and (negative, upright) half-height, or image -1.
struct Caption {
    int image;
    float alpha;
    float scaleX, scaleY;
};
Caption showCaption(float t);
