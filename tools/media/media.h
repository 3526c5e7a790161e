// The stand-in media of the show: which files exist, their sizes and the routine that draws each.
// Captions, surfaces, charts, photographs and clips live in their own files; this is their index.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "lettering.h"

using ImageDrawer = void (*)(Canvas &, const Fonts &);
using ClipFrameDrawer = void (*)(Canvas &, int frame, int frames);

struct ImageAsset {
    const char *file;
    int width;
    int height;
    ImageDrawer draw;
    // Height the picture is laid out at before it is stretched to `height`; 0 when they agree.
    int layoutHeight = 0;
};

struct ClipAsset {
    const char *file;
    int frames;  // pictures meant for 20 per second
    ClipFrameDrawer draw;
};

const int kClipWidth = 256;
const int kClipHeight = 128;

// The 26 JPEG images in the order the show loads them (accom.jpg appears once).
const std::vector<ImageAsset> &imageAssets();
// The 12 clips in the show's clip order.
const std::vector<ClipAsset> &clipAssets();
// The 320 x 100 setup dialog logo.
void drawDialogLogo(Canvas &canvas, const Fonts &fonts);

// Captions (captions.cpp).
void drawLogoCaption(Canvas &canvas, const Fonts &fonts);
void drawTitleCaption(Canvas &canvas, const Fonts &fonts);
void drawCreditsCaption(Canvas &canvas, const Fonts &fonts);
void drawQuoteCaption(Canvas &canvas, const Fonts &fonts);

// Surfaces (surfaces.cpp).
void drawDuskSky(Canvas &canvas, const Fonts &fonts);
void drawLensFlare(Canvas &canvas, const Fonts &fonts);
void drawVignette(Canvas &canvas, const Fonts &fonts);
void drawBlueTile(Canvas &canvas, const Fonts &fonts);
void drawSpriteColour(Canvas &canvas, const Fonts &fonts);
void drawSpriteAlpha(Canvas &canvas, const Fonts &fonts);

// Charts (charts.cpp).
void drawWorldProductionChart(Canvas &canvas, const Fonts &fonts);
void drawProvinceOutputChart(Canvas &canvas, const Fonts &fonts);
void drawPriceChart(Canvas &canvas, const Fonts &fonts);
void drawPeakChart(Canvas &canvas, const Fonts &fonts);
void drawReservesChart(Canvas &canvas, const Fonts &fonts);
void drawCostChart(Canvas &canvas, const Fonts &fonts);
void drawDiscoveryChart(Canvas &canvas, const Fonts &fonts);
void drawUseChart(Canvas &canvas, const Fonts &fonts);

// Photographs (photos.cpp).
void drawPumpJacksPhoto(Canvas &canvas, const Fonts &fonts);
void drawOffshoreRigPhoto(Canvas &canvas, const Fonts &fonts);
void drawRefineryPhoto(Canvas &canvas, const Fonts &fonts);
void drawTankerPhoto(Canvas &canvas, const Fonts &fonts);
void drawPipelinePhoto(Canvas &canvas, const Fonts &fonts);
void drawFlareStackPhoto(Canvas &canvas, const Fonts &fonts);
void drawAerialFieldPhoto(Canvas &canvas, const Fonts &fonts);
void drawBarrelsPhoto(Canvas &canvas, const Fonts &fonts);

// Clips (clips.cpp).
void drawFlagClip(Canvas &canvas, int frame, int frames);
void drawCrowdClip(Canvas &canvas, int frame, int frames);
void drawRigPumpClip(Canvas &canvas, int frame, int frames);
void drawFirstBlastClip(Canvas &canvas, int frame, int frames);
void drawRiotClip(Canvas &canvas, int frame, int frames);
void drawPumpFieldClip(Canvas &canvas, int frame, int frames);
void drawBomberFlightClip(Canvas &canvas, int frame, int frames);
void drawSecondBlastClip(Canvas &canvas, int frame, int frames);
void drawBurningFlagClip(Canvas &canvas, int frame, int frames);
void drawHelicopterClip(Canvas &canvas, int frame, int frames);
void drawBomberTakeoffClip(Canvas &canvas, int frame, int frames);
void drawThirdBlastClip(Canvas &canvas, int frame, int frames);
