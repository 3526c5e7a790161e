// A 1024 x 768 GL context for the render tests, letterboxed to the 16:9 band y 96..671, with
// helpers to paint the whole frame buffer and compare pixels.
#pragma once

#include "tests/support/gl_context.h"

#include <gtest/gtest.h>

struct Texture;

constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
// The letterboxed picture of a 1024 x 768 window at letterbox 0.75.
constexpr int PICTURE_Y = 96;
constexpr int PICTURE_H = 576;

class RenderGL : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Clears the whole frame buffer to one colour, bars included.
void paintAll(float r, float g, float b, float a);
// Window pixel of the picture point (x, y) in -1..1.
int pictureX(float x);
int pictureY(float y);
// Matches when every channel is within 2 of the expected value.
testing::AssertionResult pixelIs(int x, int y, int r, int g, int b);

// A hand-made 4 x 4 texture whose used area is the lower-left 2 x 2 texels, top image row first:
// red, green / blue, white. The padding is magenta, so any of it on screen is a fault.
Texture *quadrantTexture();
// A 2 x 2 texture, all white, filling its image.
Texture *whiteTexture();
