// Surface pictures: the dusk sky dome, the lens flare, the vignette mask, the slide wall tile
// and the 8 x 8 particle sprite sheet (colour picture plus an alpha picture read from its red channel).
#include <algorithm>
#include <cmath>

#include "media.h"
#include "noise.h"
#include "scenery.h"

// Computes whole texture pictures pixel by pixel: sky, flare, vignette, wall tile and particle
// sheet. The public functions share one signature, ignore the fonts and overwrite the entire
// canvas. Both sprite functions run paintSpriteSheet over the same spriteTexel with fixed seeds
// and differ only in which part they store, so colour and alpha match texel for texel if both
// canvases have the same size.
void drawDuskSky(Canvas &canvas, const Fonts &)
{
    // Every horizontal term repeats after the picture's width, so the dome wraps without a seam.
    fillVerticalGradient(canvas, rgb8(14, 20, 58), rgb8(92, 52, 96));
    float h = float(canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        // Cubing keeps the orange near the horizon: halfway down only an eighth of it is mixed in.
        float glow = std::pow(y / h, 3.0f);
        for (int x = 0; x < canvas.width; ++x) {
            Rgb &p = pixelAt(canvas, x, y);
            p = mix(p, rgb8(246, 142, 64), glow);
        }
    }
    // drawClouds samples this field at half the pixel x, so a seamless wrap needs half the canvas
    // width to be a whole number of the field's repeats.
    NoiseField noise = makeNoiseField(256, 4, 6, 11);
    // drawClouds gives its first colour to thick cores and its second to thin rims, so here the
    // cores glow orange and the rims go dark.
    drawClouds(canvas, noise, h * 0.28f, h * 0.98f, 0.5f, rgb8(250, 170, 110), rgb8(60, 34, 62), 0.0f);
    // The higher cover makes this upper band sparser, and the drift of 97 samples another part of
    // the field so the two bands don't repeat each other.
    drawClouds(canvas, noise, h * 0.05f, h * 0.45f, 0.58f, rgb8(160, 110, 150), rgb8(34, 28, 66), 97.0f);
}

void drawLensFlare(Canvas &canvas, const Fonts &)
{
    const float cx = canvas.width * 0.5f, cy = canvas.height * 0.5f, edge = canvas.width * 0.5f;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float r = std::sqrt(dx * dx + dy * dy), theta = std::atan2(dy, dx);
            // Radii here and below are in pixels, so the flare doesn't grow with the canvas.
            float core = std::exp(-(r / 9.0f) * (r / 9.0f));
            float halo = 0.55f * std::exp(-(r / 34.0f) * (r / 34.0f));
            // The first term peaks at six angles and the second, weaker one at eighteen; the high
            // powers narrow those peaks into thin rays.
            float rays = 0.9f * std::pow(std::fabs(std::cos(3.0f * theta)), 80.0f) * std::exp(-r / 55.0f) +
                         0.35f * std::pow(std::fabs(std::cos(9.0f * theta + 0.3f)), 40.0f) * std::exp(-r / 30.0f);
            float ring = 0.12f * std::exp(-((r - 84.0f) / 5.0f) * ((r - 84.0f) / 5.0f));
            // Nothing reaches the border: the particle quad's edges must add no light.
            float window = 1.0f - smoothstep(edge * 0.72f, edge * 0.96f, r);
            Rgb c = add(scale({1.0f, 0.97f, 0.9f}, core * 1.4f), scale({1.0f, 0.62f, 0.25f}, halo + rays));
            c = add(c, scale({0.5f, 0.65f, 1.0f}, ring));
            // The window is full up to 0.72 of half the width and zero from 0.96. It measures only
            // the width, so a canvas lower than it is wide could still carry light at its top and
            // bottom.
            pixelAt(canvas, x, y) = scale(c, window);
        }
}

void drawVignette(Canvas &canvas, const Fonts &)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float dx = 2.0f * (x + 0.5f) / canvas.width - 1.0f, dy = 2.0f * (y + 0.5f) / canvas.height - 1.0f;
            // White holds to a radius of 0.4, edge middles get about 0.5, and corners at 1.41 keep
            // roughly 0.06 rather than going fully black.
            float v = 1.0f - smoothstep(0.4f, 1.6f, std::sqrt(dx * dx + dy * dy));
            pixelAt(canvas, x, y) = {v, v, v};
        }
}

void drawBlueTile(Canvas &canvas, const Fonts &)
{
    NoiseField noise = makeNoiseField(256, 8, 4, 23);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float t = float(x + y) / (canvas.width + canvas.height);
            float n = sampleNoise(noise, float(x), float(y));
            pixelAt(canvas, x, y) = scale(mix(rgb8(10, 22, 56), rgb8(16, 36, 84), t), 0.85f + 0.3f * n);
        }
    // One loop over the width draws both directions, so it covers a square tile. Every fourth
    // line, at multiples of 64, is brighter.
    for (int i = 0; i < canvas.width; i += 16) {
        bool major = i % 64 == 0;
        Rgb line = major ? rgb8(70, 130, 220) : rgb8(40, 80, 160);
        float a = major ? 0.55f : 0.3f;
        fillRect(canvas, float(i), 0, i + 1.0f, float(canvas.height), line, a);
        fillRect(canvas, 0, float(i), float(canvas.width), i + 1.0f, line, a);
    }
    // A bevel: light top and left edges, dark bottom and right edges.
    float w = float(canvas.width), h = float(canvas.height);
    fillRect(canvas, 0, 0, w, 2, rgb8(110, 160, 240), 0.5f);
    fillRect(canvas, 0, 0, 2, h, rgb8(110, 160, 240), 0.5f);
    fillRect(canvas, 0, h - 2, w, h, {0, 0, 0}, 0.6f);
    fillRect(canvas, w - 2, 0, w, h, {0, 0, 0}, 0.6f);
}

namespace {

// Cells along each side of the sheet: columns step through a particle's life and rows hold
// variants.
const int kCells = 8;

struct SpriteTexel {
    Rgb colour;
    float alpha;
};

// Alpha fades to exactly 0 two texels inside every cell border.
float cellWindow(float lx, float ly, float cell)
{
    float inset = std::min(std::min(lx, cell - lx), std::min(ly, cell - ly));
    // A cell must be at least 18 texels wide for its middle to reach full alpha.
    return smoothstep(2.0f, 9.0f, inset);
}

// A smoke puff: a few soft blobs that spread and thin out over the particle's life.
SpriteTexel smokeTexel(float u, float v, float life, int row, float n)
{
    // Reseeding by row gives every texel and column of that row the same five blobs, so a puff
    // keeps its shape as it ages. The order of the draws is part of that shape.
    Rng rng = makeRng(100 + row);
    float density = 0.0f, grow = 0.75f + 0.35f * life;
    for (int i = 0; i < 5; ++i) {
        float bx = nextRange(rng, -0.35f, 0.35f) * grow, by = nextRange(rng, -0.35f, 0.3f) * grow;
        float br = nextRange(rng, 0.42f, 0.62f) * grow;
        float dx = (u - bx) / br, dy = (v - by) / br;
        density += std::exp(-(dx * dx + dy * dy));
    }
    float billow = clamp01((n - 0.5f) * 2.5f + 0.5f);
    density = clamp01(density * (0.3f + 1.2f * billow) - 0.2f);
    float grey = 0.5f + 0.35f * billow - 0.12f * v;
    // Alpha reaches 0 at life 1, so the particle fades out instead of vanishing abruptly.
    return {{grey, grey, grey * 1.02f}, density * std::pow(1.0f - life, 1.3f)};
}

// A flame lick rising from the lower part of the cell; rows lean and stretch differently.
SpriteTexel flameTexel(float u, float v, float life, int row, float n)
{
    float lean = 0.25f * (row % 2 == 0 ? 1.0f : -1.0f) * (row >= 6 ? 0.5f : 1.0f);
    // The height runs from 1.5 at row 3, life 0, down to 0.7 at row 7, life 1. It must stay
    // positive because the next line divides by it.
    float tall = 1.5f - 0.1f * (row - 3) - 0.4f * life;
    float rise = clamp01((0.8f - v) / tall);  // 0 at the base ... 1 at the tip
    float uu = u - lean * rise * rise + (n - 0.5f) * 0.7f * rise;
    // The width closes to zero at the tip through the first factor and at the base, v = 0.8,
    // through the second; the next line guards against dividing by that zero.
    float half = 0.55f * std::pow(1.0f - rise, 0.8f) * std::sqrt(clamp01((0.8f - v) * 5.0f));
    float heat = half > 0.0f ? clamp01(1.0f - std::fabs(uu) / half) : 0.0f;
    heat *= (0.5f + 0.8f * n) * (1.0f - 0.6f * life);
    // The base of 0.3 keeps even heatless texels dark red instead of black, while their alpha
    // hides them.
    Rgb colour = fireRamp(0.3f + 0.8f * heat * (1.0f - 0.5f * life));
    if (row == 3)
        colour = mix(colour, {0.35f, 0.3f, 0.28f}, 0.3f + 0.5f * life);
    return {colour, clamp01(heat * 2.5f) * std::pow(1.0f - life, 0.8f)};
}

SpriteTexel spriteTexel(const NoiseField &noise, int x, int y, int cell)
{
    int col = x / cell, row = y / cell;
    float lx = (x % cell) + 0.5f, ly = (y % cell) + 0.5f;
    float u = 2.0f * lx / cell - 1.0f, v = 2.0f * ly / cell - 1.0f;
    // The first column is life 0 and the last, column 7, is exactly 1.
    float life = float(col) / (kCells - 1);
    // The row offset gives each variant its own noise, and the column offset shifts the pattern a
    // little with each step of age.
    float n = sampleNoise(noise, lx * 2.0f + row * 64.0f, ly * 2.0f + col * 9.0f);
    // Rows 0 to 2 hold smoke and rows 3 to 7 flames, so the row arithmetic in flameTexel starts at
    // 3.
    SpriteTexel t = row < 3 ? smokeTexel(u, v, life, row, n) : flameTexel(u, v, life, row, n);
    t.alpha *= cellWindow(lx, ly, float(cell));
    return t;
}

template <typename Store> void paintSpriteSheet(Canvas &canvas, Store store)
{
    NoiseField noise = makeNoiseField(256, 8, 5, 31);
    // Cells are square and sized from the width, so the canvas should be square with a side that
    // is a multiple of 8; 512 gives cells of 64.
    int cell = canvas.width / kCells;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            pixelAt(canvas, x, y) = store(spriteTexel(noise, x, y, cell));
}

}  // namespace

void drawSpriteColour(Canvas &canvas, const Fonts &)
{
    paintSpriteSheet(canvas, [](const SpriteTexel &t) { return t.colour; });
}

void drawSpriteAlpha(Canvas &canvas, const Fonts &)
{
    paintSpriteSheet(canvas, [](const SpriteTexel &t) { return Rgb{t.alpha, t.alpha, t.alpha}; });
}
