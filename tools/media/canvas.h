// Float RGB canvas of the stand-in media generator and its anti-aliased drawing primitives.
// Relies on nothing but the standard library; every picture and clip frame is painted here.
#pragma once

#include <cstdint>
#include <vector>

struct Rgb {
    float r, g, b;
};

struct Vec2 {
    float x, y;
};

struct Canvas {
    int width;
    int height;
    std::vector<Rgb> pixels;  // row 0 is the top row
};

Rgb rgb8(int r, int g, int b);
Vec2 lerp(Vec2 a, Vec2 b, float t);
Rgb mix(Rgb a, Rgb b, float t);
Rgb scale(Rgb c, float k);
Rgb add(Rgb a, Rgb b);
float clamp01(float x);
float smoothstep(float edge0, float edge1, float x);

Canvas makeCanvas(int width, int height, Rgb fill);
Rgb &pixelAt(Canvas &canvas, int x, int y);
void blendPixel(Canvas &canvas, int x, int y, Rgb colour, float alpha);
void addPixel(Canvas &canvas, int x, int y, Rgb colour);

// Fills the whole canvas with a colour taken from `top` to `bottom` along y.
void fillVerticalGradient(Canvas &canvas, Rgb top, Rgb bottom);
void fillRect(Canvas &canvas, float x0, float y0, float x1, float y1, Rgb colour, float alpha);
// Even-odd polygon fill with 4 sub-rows per pixel and exact horizontal coverage.
void fillPolygon(Canvas &canvas, const std::vector<Vec2> &points, Rgb colour, float alpha);
void fillQuad(Canvas &canvas, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgb colour, float alpha);
void drawLine(Canvas &canvas, Vec2 a, Vec2 b, float width, Rgb colour, float alpha);
void drawPolyline(Canvas &canvas, const std::vector<Vec2> &points, float width, Rgb colour, float alpha);
// Disc whose edge fades over `soft` pixels.
void fillDisc(Canvas &canvas, Vec2 centre, float radius, Rgb colour, float alpha, float soft = 1.0f);
void fillEllipse(Canvas &canvas, Vec2 centre, float rx, float ry, Rgb colour, float alpha, float soft = 1.0f);
// Additive glow: colour * intensity * exp(-(d/radius)^2).
void addGlow(Canvas &canvas, Vec2 centre, float radius, Rgb colour, float intensity);

// Gamma-free conversion to 8-bit RGB, clamped, top row first.
std::vector<uint8_t> toRgb8(const Canvas &canvas);
// Box-filtered copy at a smaller size (used for thumbnails).
Canvas resample(const Canvas &source, int width, int height);
// Linearly interpolated copy at another height (used to store a picture taller than its layout).
Canvas stretchRows(const Canvas &source, int height);
void pasteCanvas(Canvas &target, const Canvas &source, int x, int y);
