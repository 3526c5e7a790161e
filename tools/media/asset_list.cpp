// File names, sizes and drawing routines of every stand-in picture and clip.
// Sizes follow how the show draws each picture, so nothing is stretched on screen.
#include "media.h"

const std::vector<ImageAsset> &imageAssets()
{
    static const std::vector<ImageAsset> assets = {
        {"vc1_c.jpg", 512, 512, drawSpriteColour},
        {"vc2_a.jpg", 512, 512, drawSpriteAlpha},
        {"taivas1.jpg", 512, 256, drawDuskSky},
        {"flare.jpg", 256, 256, drawLensFlare},
        // Captions are laid out at the shape they have on screen and stored a power of two high,
        // so the show's overhanging slide polygon clamps to their black edge rows instead of
        // reaching the loader's white padding.
        {"zub.jpg", 512, 256, drawLogoCaption, 218},
        {"title.jpg", 512, 256, drawTitleCaption, 218},
        {"credits.jpg", 512, 256, drawCreditsCaption, 218},
        {"quote.jpg", 1024, 256, drawQuoteCaption, 218},
        {"polari.jpg", 512, 288, drawVignette},
        {"blueg.jpg", 256, 256, drawBlueTile},
        {"oprod.jpg", 640, 480, drawWorldProductionChart},
        {"usoprod.jpg", 640, 480, drawProvinceOutputChart},
        {"mw.jpg", 640, 480, drawPumpJacksPhoto},
        {"zelmarq.jpg", 640, 480, drawOffshoreRigPhoto},
        {"halib.jpg", 640, 480, drawRefineryPhoto},
        {"crude.jpg", 640, 480, drawPriceChart},
        {"exxon.jpg", 640, 480, drawTankerPhoto},
        {"curve.jpg", 640, 480, drawPeakChart},
        {"wor.jpg", 640, 480, drawReservesChart},
        {"cost.jpg", 640, 480, drawCostChart},
        {"hofata.jpg", 640, 480, drawPipelinePhoto},
        {"cot.jpg", 640, 480, drawFlareStackPhoto},
        {"doubt.jpg", 640, 480, drawDiscoveryChart},
        {"chart.jpg", 640, 480, drawUseChart},
        {"coff.jpg", 640, 480, drawAerialFieldPhoto},
        {"accom.jpg", 640, 480, drawBarrelsPhoto},
    };
    return assets;
}

const std::vector<ClipAsset> &clipAssets()
{
    static const std::vector<ClipAsset> clips = {
        {"flagnew_20fps_256x128.mpg", 80, drawFlagClip},
        {"people_20fps_256x128.mpg", 80, drawCrowdClip},
        {"rigpump2_20fps_256x128.mpg", 80, drawRigPumpClip},
        {"bangnew1_20fps_256x128.mpg", 70, drawFirstBlastClip},
        {"riot_20fps_256x128.mpg", 90, drawRiotClip},
        {"rigpump3_20fps_256x128.mpg", 80, drawPumpFieldClip},
        {"b52fly_20fps_256x128.mpg", 90, drawBomberFlightClip},
        {"bangnew2_20fps_256x128.mpg", 70, drawSecondBlastClip},
        {"burnflag_20fps_256x128.mpg", 90, drawBurningFlagClip},
        {"coptersunset_20fps_256x128.mpg", 80, drawHelicopterClip},
        {"b52takeoff_20fps_256x128.mpg", 100, drawBomberTakeoffClip},
        {"bangnew3_20fps_256x128.mpg", 80, drawThirdBlastClip},
    };
    return clips;
}
