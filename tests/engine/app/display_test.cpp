// The display state: screen-texture sizes derived from the screen and the letterbox.
#include "app/display.h"

#include <gtest/gtest.h>

TEST(Display, ScreenTextureSizesFollowTheModeAndLetterbox)
{
    const struct {
        int w, h;
        float letterbox;
        int texW, texH;
    } cases[] = {
        {1024, 768, 0.75f, 1024, 1024},   // picture 576 high
        {1024, 768, 1.0f, 1024, 1024},
        {1280, 1024, 0.75f, 2048, 1024},  // picture 768 high
        {1280, 800, 0.9f, 2048, 1024},    // 16:10 picture 720 high
        {1920, 1080, 1.0f, 2048, 2048},
        {3840, 2160, 1.0f, 4096, 4096},
        {1, 1, 1.0f, 0, 0},               // one pixel: the texture code makes one texel of it
    };
    int saved[4] = {vortScreenWidth, vortScreenHeight, vortScreenTexWidth, vortScreenTexHeight};
    float savedLetterbox = vortLetterbox;
    for (const auto &c : cases) {
        vortDisplay.width = c.w;
        vortDisplay.height = c.h;
        vortDisplay.letterbox = c.letterbox;
        vortSizeScreenTextures();
        EXPECT_EQ(vortScreenTexWidth, c.texW) << c.w << "x" << c.h << " at " << c.letterbox;
        EXPECT_EQ(vortScreenTexHeight, c.texH) << c.w << "x" << c.h << " at " << c.letterbox;
    }
    vortDisplay.width = saved[0];
    vortDisplay.height = saved[1];
    vortDisplay.texWidth = saved[2];
    vortDisplay.texHeight = saved[3];
    vortDisplay.letterbox = savedLetterbox;
}
