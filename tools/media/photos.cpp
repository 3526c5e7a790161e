// The eight "photographs" among the slides, painted from gradients, noise and silhouettes:
// pump jacks, an offshore rig, a refinery, a tanker, desert pipelines, a flare stack, a field, barrels.
#include <cmath>
#include <vector>

#include "media.h"
#include "scenery.h"

namespace {

// A ridge line across the picture from noise, filled down to the bottom edge.
void fillRidge(Canvas &canvas, const NoiseField &noise, float baseY, float amplitude, float row, Rgb colour)
{
    // The crest lies between baseY - amplitude and baseY. Callers pass a different row for each
    // ridge so that ridges cut from one noise field don't repeat the same outline. At 0.35 per
    // pixel, a 640-pixel width spans 224 noise units, short of the 256 at which the field repeats.
    std::vector<Vec2> pts;
    for (int x = 0; x <= canvas.width; x += 4)
        pts.push_back({float(x), baseY - amplitude * sampleNoise(noise, x * 0.35f, row)});
    // The two bottom corners close the outline, so everything under the crest is filled.
    pts.push_back({float(canvas.width), float(canvas.height)});
    pts.push_back({0, float(canvas.height)});
    fillPolygon(canvas, pts, colour, 1.0f);
}

// Water below `horizon`: a gradient with horizontal ripple streaks.
void fillSea(Canvas &canvas, const NoiseField &noise, float horizon, Rgb far, Rgb near, Rgb glint)
{
    for (int y = int(horizon); y < canvas.height; ++y) {
        float depth = (y - horizon) / (canvas.height - horizon);
        for (int x = 0; x < canvas.width; ++x) {
            // Dividing by depth stretches the ripples towards the viewer: the step per pixel is
            // 1.2 at the horizon and about 0.11 at the bottom edge. The large step in y keeps the
            // streaks thin.
            float n = sampleNoise(noise, x * 0.12f / (0.1f + depth), y * 1.7f);
            pixelAt(canvas, x, y) = mix(mix(far, near, depth), glint, smoothstep(0.55f, 0.8f, n) * 0.5f);
        }
    }
}

// Each picture calls this last, so both passes cover all that was painted, and passes a seed of
// its own, 201 to 208.
void finishPhoto(Canvas &canvas, uint64_t seed)
{
    darkenEdges(canvas, 0.45f);
    addGrain(canvas, seed, 0.05f);
}

// The ellipse is centred on the body's top edge, so the domed roof rises above height by 0.18 of
// the radius: 9 pixels for a radius of 50.
void drawStorageTank(Canvas &canvas, float cx, float bottom, float radius, float height, Rgb colour)
{
    fillRect(canvas, cx - radius, bottom - height, cx + radius, bottom, colour, 1.0f);
    fillEllipse(canvas, {cx, bottom - height}, radius, radius * 0.18f, colour, 1.0f);
}

// A barrel seen from the front: shaded body, two rolling hoops, the lid's rim on top.
void drawBarrel(Canvas &canvas, const NoiseField &noise, float cx, float bottom, float width, Rgb paint)
{
    float height = width * 1.45f, top = bottom - height;
    for (int y = int(top); y < int(bottom); ++y)
        for (int x = int(cx - width / 2); x < int(cx + width / 2); ++x) {
            float u = (x + 0.5f - cx) / (width / 2);
            // u runs from -1 to 1 across the barrel. The squared cosine peaks near u = -0.24, so
            // the highlight sits left of the middle and the right side is darkest.
            float light = 0.35f + 1.0f * std::pow(std::cos(u * 1.45f + 0.35f), 2.0f);
            float v = (y - top) / height;
            float hoop = 0.0f;
            // v runs from 0 at the top to 1 at the bottom. Each band fades to about a third within
            // 1/60 of the height, roughly 2 pixels on a barrel 84 wide.
            for (float h : {0.05f, 0.33f, 0.67f, 0.95f})
                hoop += std::exp(-std::pow((v - h) * 60.0f, 2.0f));
            // Canvas coordinates feed the noise, so barrels standing side by side take different
            // rust patches from one field.
            float rust = smoothstep(0.55f, 0.8f, sampleNoise(noise, x * 1.3f, y * 0.6f));
            Rgb c = mix(paint, rgb8(92, 48, 26), rust * 0.8f);
            // The two hoop terms combine to light * (1 - 0.1 * hoop), so the middle of a band is
            // 10 percent darker than the body around it.
            c = scale(c, light * (1.0f - 0.35f * hoop) + 0.25f * hoop * light);
            blendPixel(canvas, x, y, c, clamp01(1.2f - std::fabs(u)) * 4.0f);
        }
    // The lid follows the body because its lower half overlaps it. For a width of 84 the rim has
    // radii 42 and 10.08, and the darker inset 38 and 8.08, which leaves a thin ring showing.
    fillEllipse(canvas, {cx, top}, width / 2, width * 0.12f, scale(paint, 0.55f), 1.0f);
    fillEllipse(canvas, {cx, top}, width / 2 - 4, width * 0.12f - 2, scale(paint, 0.35f), 1.0f);
    fillDisc(canvas, {cx + width * 0.22f, top}, width * 0.04f, rgb8(20, 16, 12), 1.0f);
}

}  // namespace

void drawPumpJacksPhoto(Canvas &canvas, const Fonts &)
{
    NoiseField noise = makeNoiseField(256, 4, 5, 101);
    const float horizon = 330;
    drawSky(canvas, horizon, rgb8(38, 28, 72), rgb8(250, 138, 48));
    drawClouds(canvas, noise, 120, 300, 0.55f, rgb8(255, 170, 100), rgb8(90, 40, 60), 30);
    drawSun(canvas, {430, 312}, 26, rgb8(255, 190, 90));
    // Both ridges come after the sun, which reaches down to y = 338, and hide its lower part. The
    // far crest lies between 300 and 326, the near one between 328 and 338.
    fillRidge(canvas, noise, horizon - 4, 26, 40, rgb8(52, 26, 34));
    fillRidge(canvas, noise, horizon + 8, 10, 90, rgb8(22, 12, 14));
    const Rgb ink = rgb8(12, 7, 8);
    // Painted from the smallest to the largest, with y growing alongside size, so the bigger ones
    // read as nearer.
    drawPumpJack(canvas, {600, 338}, 10, 1.0f, ink);
    drawPumpJack(canvas, {86, 350}, 22, 2.2f, ink);
    drawPumpJack(canvas, {520, 372}, 46, 0.4f, ink);
    drawPumpJack(canvas, {240, 440}, 118, 4.0f, ink);
    for (float x : {330.0f, 380.0f})
        drawLine(canvas, {x, 346}, {x, 300}, 2.0f, ink, 1.0f);
    drawLine(canvas, {330, 304}, {380, 306}, 1.0f, ink, 0.8f);
    finishPhoto(canvas, 201);
}

void drawOffshoreRigPhoto(Canvas &canvas, const Fonts &)
{
    NoiseField noise = makeNoiseField(256, 4, 5, 102);
    const float horizon = 300;
    drawSky(canvas, horizon, rgb8(74, 88, 110), rgb8(206, 188, 160));
    drawClouds(canvas, noise, 20, 260, 0.45f, rgb8(220, 205, 185), rgb8(70, 80, 98), 10);
    fillSea(canvas, noise, horizon, rgb8(70, 88, 100), rgb8(18, 32, 44), rgb8(200, 190, 170));
    // The small distant rig has to follow the sea, which overwrites each pixel from the horizon
    // down.
    drawOffshoreRig(canvas, 90, horizon + 4, 60, rgb8(100, 104, 110));
    const float size = 300, cx = 350, water = 352;
    drawOffshoreRig(canvas, cx, water, size, rgb8(26, 28, 32));
    // The tip is given in multiples of size, so the flame and its glow move with the rig when it
    // is resized. Here it comes to (65, 103).
    Vec2 tip{cx - 0.95f * size, water - 0.38f * size - 0.45f * size};
    drawFlame(canvas, noise, tip, 16, 60, 0.3f, 1.4f);
    addGlow(canvas, {tip.x, tip.y - 20}, 40, rgb8(255, 140, 40), 0.35f);
    finishPhoto(canvas, 202);
}

void drawRefineryPhoto(Canvas &canvas, const Fonts &)
{
    NoiseField noise = makeNoiseField(256, 4, 5, 103);
    const float ground = 380;
    drawSky(canvas, ground, rgb8(4, 6, 18), rgb8(70, 40, 46));
    // The plumes start at the tops of the columns at x = 245 and 420, and the last flame uses the
    // second spot again. Move those columns and these points must follow. Drawing smoke first lets
    // the steel stand in front of it.
    drawSmoke(canvas, noise, {250, 150}, 20, 150, 0.4f, 1.2f, rgb8(120, 80, 64), 0.6f);
    drawSmoke(canvas, noise, {420, 120}, 14, 120, 0.7f, 1.0f, rgb8(110, 74, 60), 0.5f);
    const Rgb steel = rgb8(16, 16, 22);
    // x is the column's centre, w its full width and top the y of its upper end; all of them stand
    // on ground.
    struct Column {
        float x, w, top;
    };
    const Column columns[] = {{80, 30, 210},  {130, 22, 250}, {245, 26, 150}, {300, 40, 230},
                              {420, 18, 120}, {470, 34, 200}, {560, 28, 260}};
    for (const Column &c : columns) {
        fillRect(canvas, c.x - c.w / 2, c.top, c.x + c.w / 2, ground, steel, 1.0f);
        fillEllipse(canvas, {c.x, c.top}, c.w / 2, c.w * 0.2f, steel, 1.0f);
    }
    for (float y : {300.0f, 330.0f})
        fillRect(canvas, 20, y, 620, y + 4, steel, 1.0f);
    drawStorageTank(canvas, 360, ground, 50, 60, steel);
    drawStorageTank(canvas, 600, ground, 40, 45, steel);
    fillRect(canvas, 0, ground, 640, 480, rgb8(8, 8, 10), 1.0f);
    Rng rng = makeRng(303);
    for (int i = 0; i < 140; ++i) {
        // The 7 must match the length of columns. Braced initialisers are evaluated left to right,
        // so the random draws keep a fixed order and the lights stay in place between runs.
        const Column &c = columns[nextU32(rng) % 7];
        Vec2 at{c.x + nextRange(rng, -0.5f, 0.5f) * c.w, nextRange(rng, c.top, ground)};
        // Every third light moves to the band of the two horizontal pipes. Its column position has
        // already been drawn by then, so removing this step would shift the later lights.
        if (i % 3 == 0)
            at = {nextRange(rng, 20, 620), nextRange(rng, 298, 336)};
        addGlow(canvas, at, 3.0f, rgb8(255, 200, 120), 0.5f);
        fillDisc(canvas, at, 1.1f, rgb8(255, 240, 200), 1.0f);
    }
    drawFlame(canvas, noise, {420, 120}, 12, 50, 0.6f, 1.3f);
    addGlow(canvas, {420, 100}, 50, rgb8(255, 120, 30), 0.3f);
    // Reflections of the lights in the wet ground.
    for (int y = int(ground); y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Row y takes its light from row 2 * ground - y: row 400 mirrors row 360 at strength
            // 0.2, and the effect fades towards row 480. It must run after the lights and the
            // flame, or they would be missing from the reflection. The fixed bounds need a canvas
            // of at least 640 by 480.
            Rgb mirror = pixelAt(canvas, x, std::max(0, int(2 * ground - y)));
            Rgb &p = pixelAt(canvas, x, y);
            p = add(p, scale(mirror, 0.25f * (1.0f - (y - ground) / 100.0f)));
        }
    finishPhoto(canvas, 203);
}

void drawTankerPhoto(Canvas &canvas, const Fonts &)
{
    NoiseField noise = makeNoiseField(256, 4, 5, 104);
    // water is the ship's waterline, 70 pixels below the horizon; the hull ends there and its
    // reflection begins there.
    const float horizon = 270, water = 340;
    drawSky(canvas, horizon, rgb8(60, 90, 132), rgb8(236, 196, 150));
    drawClouds(canvas, noise, 30, 240, 0.52f, rgb8(250, 220, 190), rgb8(90, 100, 130), 60);
    fillSea(canvas, noise, horizon, rgb8(120, 120, 130), rgb8(12, 28, 44), rgb8(250, 210, 160));
    fillPolygon(canvas, {{40, 282}, {560, 282}, {612, 268}, {590, 318}, {560, water}, {70, water}, {48, 318}},
                rgb8(28, 28, 32), 1.0f);
    // Painted over the hull, this covers its lowest 18 pixels down to the waterline.
    fillPolygon(canvas, {{48, 322}, {592, 322}, {560, water}, {70, water}}, rgb8(128, 36, 28), 1.0f);
    fillRect(canvas, 40, 280, 612, 284, rgb8(60, 60, 64), 1.0f);
    // The three blocks of the superstructure overlap by a few pixels, so no sky shows between
    // them.
    fillRect(canvas, 72, 196, 158, 282, rgb8(214, 212, 204), 1.0f);
    fillRect(canvas, 84, 168, 150, 198, rgb8(200, 198, 190), 1.0f);
    fillRect(canvas, 62, 164, 168, 170, rgb8(190, 190, 186), 1.0f);
    // The row at 180 falls in the upper block and the other three in the lower one, each with six
    // windows.
    for (float y : {180.0f, 206.0f, 226.0f, 246.0f})
        for (float x = 90; x < 146; x += 10)
            fillRect(canvas, x, y, x + 6, y + 6, rgb8(30, 40, 50), 1.0f);
    fillPolygon(canvas, {{100, 130}, {130, 130}, {136, 166}, {96, 166}}, rgb8(60, 66, 72), 1.0f);
    // Nine posts stand from x = 190 to 558, and each carries the rail on to the next; the last
    // stretch ends at 604, just short of the bow.
    for (float x = 190; x < 560; x += 46) {
        drawLine(canvas, {x, 282}, {x, 266}, 2.0f, rgb8(40, 40, 44), 1.0f);
        drawLine(canvas, {x, 268}, {x + 46, 268}, 2.0f, rgb8(40, 40, 44), 1.0f);
    }
    drawLine(canvas, {360, 282}, {372, 236}, 3.0f, rgb8(40, 40, 44), 1.0f);
    drawLine(canvas, {372, 236}, {420, 250}, 2.0f, rgb8(40, 40, 44), 1.0f);
    // Starts at the middle of the funnel's top edge, which runs from x = 100 to 130.
    drawSmoke(canvas, noise, {115, 130}, 6, 80, 0.2f, -0.8f, rgb8(110, 104, 100), 0.4f);
    for (int y = int(water); y < 400; ++y)
        for (int x = 40; x < 612; ++x) {
            // The hull's dark reflection is strongest at the waterline and gone 60 rows below: at
            // y = 370 its weight is at most 0.275. Noise under 0.3 leaves the sea untouched, which
            // breaks the shape into ripples.
            float n = sampleNoise(noise, x * 0.2f, y * 2.0f);
            Rgb &p = pixelAt(canvas, x, y);
            p = mix(p, rgb8(16, 16, 22), 0.55f * (1.0f - (y - water) / 60.0f) * smoothstep(0.3f, 0.6f, n));
        }
    finishPhoto(canvas, 204);
}

void drawPipelinePhoto(Canvas &canvas, const Fonts &)
{
    NoiseField noise = makeNoiseField(256, 4, 5, 105);
    const float horizon = 232;
    drawSky(canvas, horizon, rgb8(96, 140, 200), rgb8(240, 220, 186));
    // Ridges go from far to near, each with a lower base, so a nearer dune covers the foot of the
    // one behind.
    fillRidge(canvas, noise, horizon, 16, 10, rgb8(200, 160, 120));
    fillRidge(canvas, noise, horizon + 40, 40, 60, rgb8(214, 164, 104));
    fillRidge(canvas, noise, horizon + 110, 50, 120, rgb8(226, 176, 112));
    fillRidge(canvas, noise, horizon + 200, 60, 180, rgb8(234, 190, 128));
    for (int y = int(horizon); y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            Rgb &p = pixelAt(canvas, x, y);
            // Varies the brightness of the sand between about 0.9 and 1.1. It has to come before
            // the pipes, which would otherwise be speckled too.
            p = scale(p, 0.9f + 0.2f * sampleNoise(noise, x * 2.0f, y * 3.0f));
        }
    // Two pipes converging on a vanishing point on the horizon, on supports spaced by perspective.
    const Vec2 vanish{430, horizon + 2};
    // The pipe that starts off the left edge is painted first, so the second lies over it wherever
    // they meet near the vanishing point.
    for (int pipe = 0; pipe < 2; ++pipe) {
        Vec2 near{pipe == 0 ? -60.0f : 150.0f, 430.0f};
        float radius = pipe == 0 ? 34.0f : 26.0f;
        for (int k = 1; k < 14; ++k) {
            // Each support leaves 0.78 of the remaining distance, so t is 0.22, 0.39, 0.53 and so
            // on, and never reaches 1. The same factor shrinks r, from 26.5 at the first support
            // of the wide pipe to about 1.3 at the last.
            float t = 1.0f - std::pow(0.78f, float(k));
            Vec2 at = lerp(near, vanish, t);
            float r = radius * (1.0f - t);
            fillRect(canvas, at.x - r * 0.9f, at.y, at.x - r * 0.7f, at.y + r * 1.6f, rgb8(70, 60, 52), 1.0f);
            fillRect(canvas, at.x + r * 0.7f, at.y, at.x + r * 0.9f, at.y + r * 1.6f, rgb8(70, 60, 52), 1.0f);
            fillEllipse(canvas, {at.x, at.y + r * 1.7f}, r * 1.4f, r * 0.25f, rgb8(150, 110, 70), 0.5f);
        }
        // Drawn after the supports to cover their upper ends. The body tapers from twice the
        // radius to one pixel, and the pale strip along its upper edge narrows with it.
        fillQuad(canvas, {near.x, near.y - radius}, {vanish.x, vanish.y - 0.5f}, {vanish.x, vanish.y + 0.5f},
                 {near.x, near.y + radius}, rgb8(88, 92, 96), 1.0f);
        fillQuad(canvas, {near.x, near.y - radius}, {vanish.x, vanish.y - 0.5f}, {vanish.x, vanish.y - 0.2f},
                 {near.x, near.y - radius * 0.45f}, rgb8(196, 196, 190), 0.8f);
    }
    finishPhoto(canvas, 205);
}

void drawFlareStackPhoto(Canvas &canvas, const Fonts &)
{
    NoiseField noise = makeNoiseField(256, 4, 5, 106);
    const float ground = 420;
    drawSky(canvas, ground, rgb8(14, 14, 30), rgb8(110, 62, 58));
    addGlow(canvas, {330, 120}, 160, rgb8(255, 110, 30), 0.35f);
    drawSmoke(canvas, noise, {330, 80}, 30, 80, 0.1f, 2.5f, rgb8(60, 44, 40), 0.7f);
    const Rgb ink = rgb8(10, 8, 10);
    drawDerrick(canvas, {330, ground}, 70, 270, ink, 2.0f);
    // This pipe spans y = 130 to 160, and the flame begins at 134, inside it, so no gap shows
    // between them.
    fillRect(canvas, 325, 130, 335, 160, ink, 1.0f);
    drawFlame(canvas, noise, {330, 134}, 40, 130, 0.2f, 1.6f);
    addGlow(canvas, {330, 100}, 40, rgb8(255, 200, 90), 0.5f);
    // The crest lies between 408 and 420. Tanks and chimneys reach down to 424, so they meet the
    // ground even where the crest is lowest, and the shared ink merges everything into one
    // silhouette.
    fillRidge(canvas, noise, ground, 12, 30, ink);
    drawStorageTank(canvas, 120, ground + 4, 50, 40, ink);
    drawStorageTank(canvas, 520, ground + 4, 60, 30, ink);
    for (float x : {200.0f, 450.0f, 560.0f})
        fillRect(canvas, x, ground - 70, x + 8, ground + 4, ink, 1.0f);
    finishPhoto(canvas, 206);
}

void drawAerialFieldPhoto(Canvas &canvas, const Fonts &)
{
    NoiseField noise = makeNoiseField(256, 4, 6, 107);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            // The slow sample n picks the soil tint; the one five times finer, m, varies its
            // brightness by about 10 percent either way.
            float n = sampleNoise(noise, x * 0.6f, y * 0.6f), m = sampleNoise(noise, x * 3.0f, y * 3.0f);
            pixelAt(canvas, x, y) = scale(mix(rgb8(178, 146, 104), rgb8(208, 180, 136), n), 0.9f + 0.2f * m);
        }
    const Rgb road = rgb8(226, 206, 170), tar = rgb8(30, 24, 20);
    for (float x = 40; x < 640; x += 150)
        drawLine(canvas, {x, 0}, {x + 40, 480}, 5.0f, road, 0.9f);
    for (float y = 60; y < 480; y += 130)
        drawLine(canvas, {0, y}, {640, y - 30}, 5.0f, road, 0.9f);
    Rng rng = makeRng(407);
    for (int i = 0; i < 16; ++i) {
        // The ranges keep the whole 32 by 24 pad inside a 640 by 480 picture. The track drawn from
        // its centre may run up to 80 pixels each way and can leave the picture.
        Vec2 pad{nextRange(rng, 30, 610), nextRange(rng, 30, 450)};
        fillRect(canvas, pad.x - 16, pad.y - 12, pad.x + 16, pad.y + 12, road, 0.85f);
        fillEllipse(canvas, {pad.x + 10, pad.y + 4}, 16, 8, tar, 0.35f);
        fillRect(canvas, pad.x - 8, pad.y - 2, pad.x + 6, pad.y + 2, rgb8(20, 20, 22), 1.0f);
        fillRect(canvas, pad.x - 6, pad.y + 2, pad.x + 8, pad.y + 5, {0, 0, 0}, 0.3f);
        drawLine(canvas, pad, {pad.x + nextRange(rng, -80, 80), pad.y + nextRange(rng, -80, 80)}, 1.2f, tar, 0.6f);
    }
    for (int i = 0; i < 6; ++i) {
        // Lays the tanks out three to a row: i = 4 gives column 1, row 1, at (510, 400). Each
        // shadow goes down before its own tank, offset to the lower right.
        Vec2 at{470.0f + (i % 3) * 40.0f, 360.0f + (i / 3) * 40.0f};
        fillDisc(canvas, {at.x + 5, at.y + 4}, 16, {0, 0, 0}, 0.35f);
        fillDisc(canvas, at, 16, rgb8(226, 226, 220), 1.0f);
        fillDisc(canvas, at, 11, rgb8(196, 196, 190), 1.0f);
    }
    fillEllipse(canvas, {200, 300}, 40, 26, tar, 0.7f);
    finishPhoto(canvas, 207);
}

void drawBarrelsPhoto(Canvas &canvas, const Fonts &)
{
    NoiseField noise = makeNoiseField(256, 8, 5, 108);
    // A corrugated shed wall lit by one lamp from the upper left.
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            // The ribs repeat about every 18 pixels and swing the brightness between 0.6 and 1.
            float rib = 0.8f + 0.2f * std::cos(x * 0.35f);
            pixelAt(canvas, x, y) = scale(mix(rgb8(70, 66, 60), rgb8(30, 28, 26), y / 480.0f), rib);
        }
    // Painted before the barrels, this glow lights the wall alone; the weaker one near the end
    // falls on the barrels as well.
    addGlow(canvas, {150, 40}, 260, rgb8(255, 200, 130), 0.35f);
    const Rgb paints[] = {rgb8(150, 40, 30), rgb8(30, 50, 90), rgb8(22, 22, 24), rgb8(190, 150, 40), rgb8(60, 90, 60)};
    Rng rng = makeRng(508);
    // Barrels 84 wide every 90 pixels leave gaps of 6. Both rows draw paint from one generator, so
    // a changed count here also recolours the front row.
    for (int i = 0; i < 7; ++i)
        drawBarrel(canvas, noise, 50.0f + i * 90.0f, 300, 84, paints[nextU32(rng) % 5]);
    // The front row is larger and stands lower; its bodies begin at y = 333, clear of the back
    // row's feet at 300.
    for (int i = 0; i < 6; ++i)
        drawBarrel(canvas, noise, 60.0f + i * 104.0f, 478, 100, paints[nextU32(rng) % 5]);
    // A dark streak down the fourth barrel of the back row, whose centre is x = 320; it has to
    // follow that row to be seen.
    drawLine(canvas, {318, 186}, {320, 300}, 3.0f, rgb8(8, 8, 8), 0.85f);
    addGlow(canvas, {180, 200}, 200, rgb8(255, 190, 120), 0.18f);
    finishPhoto(canvas, 208);
}
