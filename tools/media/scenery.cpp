// Shared scenery of the stand-in media: every silhouette is built from polygons and lines in a
// local frame (units of `size`, y pointing down) placed by one transform, so shapes scale cleanly.
#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Paints silhouettes, skies, fire and smoke straight into a Canvas. Most silhouettes build one
// Frame and send their local points through place, with widths and radii scaled by the same size;
// the derrick and the rig compute canvas pixels directly. Flame, smoke and explosion instead walk
// a clipped pixel box, turn each pixel into coordinates relative to their base or centre, and
// shape noise into heat or density. Nothing is layered or stored, so call order is depth order:
// sky first, then shapes, with addGrain and darkenEdges after whatever they should affect.
struct Frame {
    Vec2 origin;
    float size;
    float cosA, sinA;
};

// The sine and cosine are taken once per shape. As y points down, a positive angle turns +x toward
// +y, which is clockwise on screen.
Frame makeFrame(Vec2 origin, float size, float angle)
{
    return Frame{origin, size, std::cos(angle), std::sin(angle)};
}

Vec2 place(const Frame &f, float x, float y)
{
    // Only x keeps the sign of size, so a negative size mirrors left to right without turning the
    // shape upside down. With size -10 and no rotation, (1, -0.5) lands 10 pixels left of the
    // origin and 5 above it.
    float lx = x * f.size, ly = y * std::fabs(f.size);
    return {f.origin.x + lx * f.cosA - ly * f.sinA, f.origin.y + lx * f.sinA + ly * f.cosA};
}

void polygon(Canvas &c, const Frame &f, std::initializer_list<Vec2> local, Rgb colour, float alpha = 1.0f)
{
    std::vector<Vec2> pts;
    for (Vec2 p : local)
        pts.push_back(place(f, p.x, p.y));
    fillPolygon(c, pts, colour, alpha);
}

void line(Canvas &c, const Frame &f, Vec2 a, Vec2 b, float width, Rgb colour, float alpha = 1.0f)
{
    // The width takes the absolute size because a mirrored frame would otherwise hand over a
    // negative width.
    drawLine(c, place(f, a.x, a.y), place(f, b.x, b.y), width * std::fabs(f.size), colour, alpha);
}

void disc(Canvas &c, const Frame &f, Vec2 centre, float radius, Rgb colour, float alpha = 1.0f)
{
    fillDisc(c, place(f, centre.x, centre.y), radius * std::fabs(f.size), colour, alpha);
}

// Pixel box around a centre, clipped to the canvas.
struct Box {
    // Corners are inclusive, so callers loop with <=. A box beyond the right or bottom edge ends
    // up with its end before its start, and those loops run zero times.
    int x0, y0, x1, y1;
};

Box clipBox(const Canvas &c, float cx, float cy, float rx, float ry)
{
    return Box{std::max(0, int(cx - rx)), std::max(0, int(cy - ry)), std::min(c.width - 1, int(cx + rx)),
               std::min(c.height - 1, int(cy + ry))};
}

}  // namespace

Rgb fireRamp(float heat)
{
    static const Rgb stops[] = {{0, 0, 0},           {0.35f, 0.03f, 0.0f}, {0.85f, 0.22f, 0.02f},
                                {1.0f, 0.55f, 0.1f}, {1.0f, 0.85f, 0.45f}, {1.0f, 1.0f, 0.9f}};
    // Six stops make five spans. Heat 0.5 gives t = 2.5, halfway between the third and fourth
    // stops. The clamp matters because drawExplosion passes heat times 1.3, which can exceed 1.
    float t = clamp01(heat) * 5.0f;
    // Heat 1 gives t = 5; holding i at 4 keeps stops[i + 1] inside the table, and the fraction of
    // 1 still yields the last stop.
    int i = std::min(4, int(t));
    return mix(stops[i], stops[i + 1], t - i);
}

void drawSky(Canvas &canvas, float horizon, Rgb zenith, Rgb low)
{
    // Rounding up includes the row that the horizon cuts through. A horizon at or above the top
    // edge leaves no rows to paint.
    int rows = std::min(canvas.height, int(std::ceil(horizon)));
    for (int y = 0; y < rows; ++y) {
        // The exponent holds the zenith colour longer: halfway down, t is about 0.33 rather than
        // 0.5. The max keeps the division valid for a horizon between 0 and 1.
        float t = std::pow(clamp01(y / std::max(horizon, 1.0f)), 1.6f);
        Rgb c = mix(zenith, low, t);
        for (int x = 0; x < canvas.width; ++x)
            pixelAt(canvas, x, y) = c;
    }
}

void drawSun(Canvas &canvas, Vec2 centre, float radius, Rgb colour)
{
    // A wide dim glow goes under a tighter, stronger one, and the disc comes last so that its
    // near-white face covers both.
    addGlow(canvas, centre, radius * 6.0f, scale(colour, 0.35f), 1.0f);
    addGlow(canvas, centre, radius * 2.0f, colour, 0.6f);
    fillDisc(canvas, centre, radius, mix(colour, {1, 1, 0.9f}, 0.6f), 1.0f, 1.5f);
}

void drawClouds(Canvas &canvas, const NoiseField &noise, float top, float bottom, float cover, Rgb shade, Rgb light,
                float drift)
{
    int y0 = std::max(0, int(top)), y1 = std::min(canvas.height, int(bottom));
    for (int y = y0; y < y1; ++y) {
        // Clouds thin out toward both edges of their band.
        float band = std::sin(3.14159f * (y - top) / (bottom - top));
        for (int x = 0; x < canvas.width; ++x) {
            // Stepping slower in x than in y stretches the noise, so clouds come out 2.6 times as
            // wide as they are tall. Changing drift slides the clouds sideways.
            float n = sampleNoise(noise, x * 0.5f + drift, y * 1.3f);
            // Density starts at cover and is full 0.22 above it. With cover 0.5, noise of 0.61
            // gives half density before the band factor.
            float density = smoothstep(cover, cover + 0.22f, n) * band;
            // Besides clear sky, this skips a first row lying slightly above top, where the band
            // sine is negative.
            if (density <= 0.0f)
                continue;
            // Thin rims take the `light` colour and thick cores the `shade` colour, fully so once
            // the noise is a third above cover. At cover 0.5, noise of 0.6 gives lit = 0.3.
            float lit = clamp01((n - cover) * 3.0f);
            blendPixel(canvas, x, y, mix(light, shade, lit), density * 0.9f);
        }
    }
}

void addGrain(Canvas &canvas, uint64_t seed, float amount)
{
    // The generator is local, so one seed repeats the same grain exactly; moving grain needs a
    // different seed for each frame.
    Rng rng = makeRng(seed);
    for (Rgb &p : canvas.pixels) {
        // Subtracting 0.5 centres the noise, so the picture keeps its average brightness. One
        // value serves all three channels, which changes brightness without adding coloured
        // speckles.
        float g = (nextFloat(rng) - 0.5f) * amount;
        p = add(p, {g, g, g});
    }
}

void darkenEdges(Canvas &canvas, float strength)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            float dx = 2.0f * x / canvas.width - 1.0f, dy = 2.0f * y / canvas.height - 1.0f;
            Rgb &p = pixelAt(canvas, x, y);
            // The squared distance reaches 2 in a corner and is halved, so corners lose the full
            // strength and the middle of an edge half of it. Strength 0.4 leaves about 0.6 and 0.8
            // of the brightness.
            p = scale(p, 1.0f - strength * clamp01((dx * dx + dy * dy) * 0.5f));
        }
}

// One phase drives both beam and crank, so the two stay in step. Ground level is local y = 0 and
// everything above it has negative y.
void drawPumpJack(Canvas &canvas, Vec2 base, float size, float phase, Rgb colour)
{
    Frame f = makeFrame(base, size, 0.0f);
    polygon(canvas, f, {{-1.35f, -0.07f}, {1.4f, -0.07f}, {1.4f, 0}, {-1.35f, 0}}, colour);
    line(canvas, f, {-0.32f, 0}, {0, -1.05f}, 0.07f, colour);
    line(canvas, f, {0.32f, 0}, {0, -1.05f}, 0.07f, colour);
    line(canvas, f, {-0.2f, -0.4f}, {0.2f, -0.4f}, 0.04f, colour);
    const Vec2 pivot{0, -1.1f};
    // With y pointing down, a negative angle lifts the front. At phase pi/2 the beam tilts by 0.22
    // radians, front up and back down, while the crank pin below is at its lowest point.
    float a = -0.22f * std::sin(phase);
    Vec2 d{std::cos(a), std::sin(a)};
    Vec2 back{pivot.x - 0.95f * d.x, pivot.y - 0.95f * d.y}, front{pivot.x + 1.0f * d.x, pivot.y + 1.0f * d.y};
    line(canvas, f, back, front, 0.1f, colour);
    // Horse head: a curved plate on the front end, centred on the pivot.
    std::vector<Vec2> head;
    for (int i = 0; i <= 8; ++i) {
        // The outer arc runs from a - 0.14 to a + 0.32 radians. The second loop walks the inner
        // arc backwards, so the 18 points form one outline that doesn't cross itself.
        float ang = a - 0.14f + 0.46f * i / 8.0f;
        head.push_back(place(f, pivot.x + 1.24f * std::cos(ang), pivot.y + 1.24f * std::sin(ang)));
    }
    for (int i = 8; i >= 0; --i) {
        float ang = a - 0.14f + 0.46f * i / 8.0f;
        head.push_back(place(f, pivot.x + 0.98f * std::cos(ang), pivot.y + 0.98f * std::sin(ang)));
    }
    fillPolygon(canvas, head, colour, 1.0f);
    // The rod hangs from the lower outer corner of the head, so a + 0.32 must match the end angle
    // of the arcs above. These values stay local because line places them itself.
    float rodX = pivot.x + 1.24f * std::cos(a + 0.32f);
    float rodTop = pivot.y + 1.24f * std::sin(a + 0.32f);
    line(canvas, f, {rodX, rodTop}, {rodX, -0.22f}, 0.025f, colour);
    // The wellhead top at -0.25 lies above the rod's end at -0.22, so the overlap leaves no gap
    // between them.
    polygon(canvas, f, {{rodX - 0.08f, -0.25f}, {rodX + 0.08f, -0.25f}, {rodX + 0.1f, 0}, {rodX - 0.1f, 0}}, colour);
    // Crank with counterweight, pitman arm up to the beam's back end, gearbox and motor.
    const Vec2 crank{-0.95f, -0.5f};
    Vec2 arm{std::cos(phase), std::sin(phase)};
    Vec2 pin{crank.x + 0.32f * arm.x, crank.y + 0.32f * arm.y};
    // Perpendicular to the arm, this is half the counterweight's width at the hub; the factor 1.4
    // below widens the far end.
    Vec2 side{-arm.y * 0.13f, arm.x * 0.13f};
    polygon(canvas, f,
            {{crank.x + side.x, crank.y + side.y},
             {crank.x + 0.45f * arm.x + side.x * 1.4f, crank.y + 0.45f * arm.y + side.y * 1.4f},
             {crank.x + 0.45f * arm.x - side.x * 1.4f, crank.y + 0.45f * arm.y - side.y * 1.4f},
             {crank.x - side.x, crank.y - side.y}},
            colour);
    // Pin and beam end each follow the phase on their own, and the line just joins them, so the
    // arm's drawn length varies over a turn.
    line(canvas, f, pin, back, 0.045f, colour);
    polygon(canvas, f, {{-1.12f, -0.58f}, {-0.78f, -0.58f}, {-0.74f, -0.07f}, {-1.16f, -0.07f}}, colour);
    disc(canvas, f, crank, 0.1f, colour);
    polygon(canvas, f, {{-1.34f, -0.28f}, {-1.18f, -0.28f}, {-1.18f, -0.07f}, {-1.34f, -0.07f}}, colour);
}

void drawBomber(Canvas &canvas, Vec2 centre, float size, float pitch, Rgb colour)
{
    // Mirroring would reverse the sense of the pitch, so its sign flips with size. In both
    // directions a positive pitch lowers the nose: at 0.1 radians and size 10 or -10 it drops by
    // about 1 pixel.
    Frame f = makeFrame(centre, size, size < 0 ? -pitch : pitch);
    polygon(canvas, f,
            {{1.0f, 0.0f},
             {0.94f, -0.05f},
             {0.82f, -0.085f},
             {0.74f, -0.11f},
             {0.64f, -0.105f},
             {-0.8f, -0.08f},
             {-1.0f, -0.06f},
             {-1.0f, 0.0f},
             {-0.85f, 0.035f},
             {0.8f, 0.05f},
             {0.95f, 0.03f}},
            colour);
    polygon(canvas, f, {{-0.6f, -0.075f}, {-0.92f, -0.5f}, {-1.02f, -0.5f}, {-0.99f, -0.05f}}, colour);
    polygon(canvas, f, {{-0.7f, -0.01f}, {-1.05f, 0.0f}, {-1.05f, 0.025f}, {-0.72f, 0.015f}}, colour);
    polygon(canvas, f, {{0.3f, -0.06f}, {0.12f, -0.075f}, {-0.45f, 0.03f}, {-0.26f, 0.04f}}, colour);
    // Each x places one pylon and its pod. Pods are 0.19 long but only 0.15 apart, so neighbours
    // overlap and merge into one outline.
    for (float x : {0.18f, 0.03f, -0.12f, -0.27f}) {
        line(canvas, f, {x + 0.02f, -0.03f}, {x, 0.05f}, 0.018f, colour);
        polygon(canvas, f, {{x + 0.11f, 0.04f}, {x - 0.08f, 0.045f}, {x - 0.08f, 0.085f}, {x + 0.11f, 0.08f}}, colour);
    }
}

void drawHelicopter(Canvas &canvas, Vec2 centre, float size, float rotorPhase, Rgb colour)
{
    Frame f = makeFrame(centre, size, 0.0f);
    std::vector<Vec2> body;
    for (int i = 0; i < 24; ++i) {
        float t = 6.28318f * i / 24;
        // The nose half is longer than the rear half. Both radii are multiplied by a cosine near
        // zero where they switch, so the outline has no step there.
        float rx = std::cos(t) > 0 ? 0.5f : 0.42f;
        body.push_back(place(f, 0.12f + rx * std::cos(t), 0.02f + 0.21f * std::sin(t)));
    }
    fillPolygon(canvas, body, colour, 1.0f);
    polygon(canvas, f, {{-0.2f, -0.1f}, {-1.12f, -0.06f}, {-1.12f, -0.0f}, {-0.2f, 0.08f}}, colour);
    polygon(canvas, f, {{-1.0f, -0.04f}, {-1.16f, -0.3f}, {-1.22f, -0.3f}, {-1.14f, 0.0f}}, colour);
    disc(canvas, f, {-1.16f, -0.14f}, 0.13f, colour, 0.35f);
    polygon(canvas, f, {{0.04f, -0.3f}, {0.16f, -0.3f}, {0.18f, -0.18f}, {0.02f, -0.18f}}, colour);
    // The reach imitates a blade seen edge-on: 1.15 at phase 0, 0.55 at pi/2, repeating every pi.
    // The faint line below keeps the full 1.15 so the swept disc remains visible.
    float reach = 0.55f + 0.6f * std::fabs(std::cos(rotorPhase));
    line(canvas, f, {0.1f - 1.15f, -0.31f}, {0.1f + 1.15f, -0.31f}, 0.025f, colour, 0.35f);
    line(canvas, f, {0.1f - reach, -0.31f}, {0.1f + reach, -0.31f}, 0.03f, colour);
    line(canvas, f, {-0.3f, 0.33f}, {0.55f, 0.33f}, 0.03f, colour);
    line(canvas, f, {0.55f, 0.33f}, {0.63f, 0.28f}, 0.03f, colour);
    line(canvas, f, {-0.12f, 0.2f}, {-0.16f, 0.33f}, 0.03f, colour);
    line(canvas, f, {0.36f, 0.2f}, {0.4f, 0.33f}, 0.03f, colour);
}

void drawPerson(Canvas &canvas, Vec2 feet, float height, float arm, bool sign, Rgb colour)
{
    // The frame's unit is the whole figure: the head's top is at -0.995, so `height` is very
    // nearly the drawn height in pixels.
    Frame f = makeFrame(feet, height, 0.0f);
    disc(canvas, f, {0, -0.92f}, 0.075f, colour);
    polygon(canvas, f, {{-0.14f, -0.83f}, {0.14f, -0.83f}, {0.11f, -0.47f}, {-0.11f, -0.47f}}, colour);
    line(canvas, f, {-0.05f, -0.5f}, {-0.08f, 0}, 0.085f, colour);
    line(canvas, f, {0.05f, -0.5f}, {0.08f, 0}, 0.085f, colour);
    line(canvas, f, {-0.12f, -0.8f}, {-0.18f, -0.5f}, 0.065f, colour);
    // Arm 0 puts the hand at (0.18, -0.5), mirroring the left one; arm 1 puts it at (0.22, -1.18),
    // above the head. The placard below hangs on this point and moves with it.
    Vec2 hand{0.18f + 0.04f * arm, -0.5f - 0.68f * arm};
    line(canvas, f, {0.12f, -0.8f}, hand, 0.065f, colour);
    if (arm > 0.5f)
        disc(canvas, f, hand, 0.05f, colour);
    if (!sign)
        return;
    // The pole ends 0.3 above the hand while the board starts at 0.28, so they overlap instead of
    // leaving a gap.
    line(canvas, f, hand, {hand.x, hand.y - 0.3f}, 0.025f, colour);
    polygon(canvas, f,
            {{hand.x - 0.22f, hand.y - 0.52f},
             {hand.x + 0.22f, hand.y - 0.52f},
             {hand.x + 0.22f, hand.y - 0.28f},
             {hand.x - 0.22f, hand.y - 0.28f}},
            colour);
}

void drawDerrick(Canvas &canvas, Vec2 base, float width, float height, Rgb colour, float lineWidth)
{
    Vec2 bl{base.x - width * 0.5f, base.y}, br{base.x + width * 0.5f, base.y};
    // The top is 0.24 of the base width, which gives the legs their taper.
    Vec2 tl{base.x - width * 0.12f, base.y - height}, tr{base.x + width * 0.12f, base.y - height};
    drawLine(canvas, bl, tl, lineWidth * 1.5f, colour, 1.0f);
    drawLine(canvas, br, tr, lineWidth * 1.5f, colour, 1.0f);
    const int bays = 7;
    for (int i = 0; i < bays; ++i) {
        float t0 = float(i) / bays, t1 = float(i + 1) / bays;
        // Each bay's corners are interpolated along the legs, so the bracing follows the taper.
        // Only the bay's upper edge gets a horizontal, so shared edges are drawn once.
        Vec2 l0 = lerp(bl, tl, t0), r0 = lerp(br, tr, t0), l1 = lerp(bl, tl, t1), r1 = lerp(br, tr, t1);
        drawLine(canvas, l0, r1, lineWidth, colour, 1.0f);
        drawLine(canvas, r0, l1, lineWidth, colour, 1.0f);
        drawLine(canvas, l1, r1, lineWidth, colour, 1.0f);
    }
    fillRect(canvas, tl.x - width * 0.06f, tl.y - height * 0.04f, tr.x + width * 0.06f, tl.y, colour, 1.0f);
}

void drawOffshoreRig(Canvas &canvas, float centreX, float waterline, float size, Rgb colour)
{
    // The deck's underside sits 0.38 of size above the water, and the other parts are measured
    // from deckY or the waterline. With size 100 and waterline 200, deckY is 162.
    float deckY = waterline - 0.38f * size;
    // The legs run 0.02 of size past the waterline so that no gap shows between them and the
    // water.
    for (float x : {-0.42f, -0.16f, 0.16f, 0.42f})
        fillRect(canvas, centreX + (x - 0.035f) * size, deckY, centreX + (x + 0.035f) * size, waterline + 0.02f * size,
                 colour, 1.0f);
    for (float y : {0.3f, 0.62f}) {
        float by = deckY + (waterline - deckY) * y;
        drawLine(canvas, {centreX - 0.42f * size, by}, {centreX + 0.42f * size, by}, 0.015f * size, colour, 1.0f);
    }
    drawLine(canvas, {centreX - 0.42f * size, deckY}, {centreX - 0.16f * size, waterline}, 0.012f * size, colour, 1.0f);
    drawLine(canvas, {centreX + 0.42f * size, deckY}, {centreX + 0.16f * size, waterline}, 0.012f * size, colour, 1.0f);
    fillRect(canvas, centreX - 0.55f * size, deckY - 0.08f * size, centreX + 0.55f * size, deckY, colour, 1.0f);
    fillRect(canvas, centreX - 0.5f * size, deckY - 0.2f * size, centreX - 0.1f * size, deckY, colour, 1.0f);
    fillRect(canvas, centreX + 0.3f * size, deckY - 0.16f * size, centreX + 0.52f * size, deckY, colour, 1.0f);
    fillRect(canvas, centreX - 0.62f * size, deckY - 0.24f * size, centreX - 0.3f * size, deckY - 0.21f * size, colour,
             1.0f);
    // The derrick's base is raised by the slab's thickness of 0.08, so it stands on top of the
    // deck. Its legs end 1.08 of size above the waterline.
    drawDerrick(canvas, {centreX + 0.08f * size, deckY - 0.08f * size}, 0.2f * size, 0.62f * size, colour,
                0.01f * size);
    drawLine(canvas, {centreX + 0.45f * size, deckY - 0.16f * size}, {centreX + 0.9f * size, deckY - 0.5f * size},
             0.02f * size, colour, 1.0f);
    drawLine(canvas, {centreX + 0.9f * size, deckY - 0.5f * size}, {centreX + 0.9f * size, deckY - 0.3f * size},
             0.005f * size, colour, 1.0f);
    drawLine(canvas, {centreX - 0.5f * size, deckY - 0.1f * size}, {centreX - 0.95f * size, deckY - 0.45f * size},
             0.018f * size, colour, 1.0f);
}

Rgb flagColour(float u, float v)
{
    const Rgb navy = rgb8(18, 32, 78), orange = rgb8(232, 118, 22), white = rgb8(240, 236, 224);
    const Rgb black = rgb8(12, 10, 8);
    // Scaling u by 1.6 makes the disc round on a banner 1.6 times as wide as it is high; other
    // proportions would turn it into an ellipse.
    float dx = (u - 0.5f) * 1.6f, dy = v - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy);
    // The drop: a circle with a point above it.
    float drop = std::sqrt(dx * dx + (dy - 0.03f) * (dy - 0.03f));
    // The point is a triangle from dy = -0.17, widening to the circle's radius of 0.1 at dy =
    // 0.03. Halfway, at -0.07, it is 0.05 to each side. The whole drop fits within the disc radius
    // of 0.2.
    bool inDrop = drop < 0.1f || (dy < 0.03f && dy > -0.17f && std::fabs(dx) < 0.1f * (dy + 0.17f) / 0.2f);
    if (r < 0.2f)
        return inDrop ? black : white;
    return std::fabs(v - 0.5f) < 0.19f ? orange : navy;
}

// Stretches noise (which clusters around 0.5) to use the whole 0 ... 1 range.
static float contrast(float n, float k)
{
    // With k = 2, noise of 0.25 or less becomes 0, 0.75 or more becomes 1, and 0.6 becomes 0.7.
    return clamp01((n - 0.5f) * k + 0.5f);
}

void drawFlame(Canvas &canvas, const NoiseField &noise, Vec2 base, float width, float height, float time,
               float intensity)
{
    // The box is centred halfway up the flame and reaches from 0.1 height below the base to 0.1
    // above the tip. Width and height must be positive, since both divide below.
    Box b = clipBox(canvas, base.x, base.y - height * 0.5f, width * 1.6f, height * 0.6f);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            float u = (x - base.x) / width, v = (base.y - y) / height;
            if (v < -0.05f || v > 1.0f)
                continue;
            // Noise scrolls upward fast so the tongues lick; the finer layer splits them.
            float n = contrast(sampleNoise(noise, u * 50.0f + 50.0f, v * 60.0f + time * 140.0f), 2.0f);
            float n2 = contrast(sampleNoise(noise, u * 110.0f + 9.0f, v * 90.0f + time * 220.0f), 2.2f);
            // The sideways push grows with v, so the flame stays anchored at its base while the
            // tip can sway by up to 0.7 widths.
            float uw = u + (n - 0.5f) * 1.4f * v;
            // The half-width shrinks from 0.77 at the base to 0.02 at the tip; that remainder
            // keeps the division below away from zero.
            float half = 0.75f * std::pow(clamp01(1.0f - v), 0.7f) + 0.02f;
            float heat = clamp01(1.0f - std::fabs(uw) / half) * clamp01(1.0f - std::pow(clamp01(v), 1.2f));
            heat *= (0.35f + 0.9f * n2) * smoothstep(-0.05f, 0.08f, v);
            // The offset trims faint haze: heat under 0.0625 drops to zero and leaves the pixel
            // untouched. The rest is added to the canvas, so overlapping flames grow brighter.
            heat = clamp01(heat * 1.6f - 0.1f);
            if (heat > 0.0f)
                addPixel(canvas, x, y, scale(fireRamp(heat), intensity * clamp01(heat * 2.0f)));
        }
}

void drawSmoke(Canvas &canvas, const NoiseField &noise, Vec2 base, float width, float height, float time, float wind,
               Rgb colour, float opacity)
{
    // This covers the bend plus the widest half-width of 1.75 widths, so the box doesn't cut the
    // column at its sides.
    float reach = width * 2.0f + std::fabs(wind) * height;
    Box b = clipBox(canvas, base.x + wind * height * 0.5f, base.y - height * 0.5f, reach, height * 0.55f);
    for (int y = b.y0; y <= b.y1; ++y) {
        float v = (base.y - y) / height;
        if (v < 0.0f || v > 1.0f)
            continue;
        // The squared term leaves the column upright at its foot and bends it further up. With
        // wind 0.5 and height 100, the shift is 12.5 pixels halfway and 50 at the top.
        float cx = base.x + wind * height * v * v;
        float half = width * (0.35f + 1.4f * v);
        // Smoke fades in over the lowest 8 percent and out from 55 percent up, reaching zero at
        // both ends so no hard edge shows.
        float fade = smoothstep(0.0f, 0.08f, v) * (1.0f - smoothstep(0.55f, 1.0f, v));
        for (int x = b.x0; x <= b.x1; ++x) {
            float d = std::fabs(x - cx) / half;
            if (d >= 1.0f)
                continue;
            // Measuring x from the bent centre line makes the pattern follow the wind. Dividing
            // both axes by width ties billow size to the column's width, and growing time moves
            // the pattern upward.
            float n = sampleNoise(noise, (x - cx) / width * 9.0f + 90.0f, (y - base.y) / width * 6.0f + time * 25.0f);
            // Noise below about 0.19 yields no density, which opens gaps between the billows.
            float density = clamp01((1.0f - d * d) * (n * 1.8f - 0.35f)) * fade;
            blendPixel(canvas, x, y, mix(scale(colour, 0.7f), colour, n), opacity * density);
        }
    }
}

void drawExplosion(Canvas &canvas, const NoiseField &noise, Vec2 centre, float radius, float age, float seed)
{
    // Besides skipping fireballs too small to see, this keeps the divisions by radius valid.
    if (radius <= 0.5f)
        return;
    Box b = clipBox(canvas, centre.x, centre.y, radius * 1.5f, radius * 1.5f);
    // Heat stays full until age 0.115 or so and is gone by about 0.885, while smoke takes over
    // between 0.1 and 0.8.
    float heatScale = clamp01(1.15f - age * 1.3f);
    float smokeMix = smoothstep(0.1f, 0.8f, age);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            float dx = (x - centre.x) / radius, dy = (y - centre.y) / radius;
            float dist = std::sqrt(dx * dx + dy * dy);
            // Billows: coarse noise shapes the rim, fine noise the fire veins; both roll outward with age.
            float n =
                contrast(sampleNoise(noise, dx * 70.0f + seed * 61.0f, dy * 70.0f + seed * 37.0f - age * 40.0f), 2.2f);
            float n2 = contrast(sampleNoise(noise, dx * 150.0f + seed * 17.0f, dy * 150.0f + age * 60.0f), 2.5f);
            // Noise moves the rim between 0.7 and 1.15 radii, inside the 1.5 radii covered by the
            // box.
            float edge = dist / (0.7f + 0.45f * n);
            float density = 1.0f - smoothstep(0.82f, 1.0f, edge);
            if (density <= 0.0f)
                continue;
            // As dy grows downward, the underside gets the warm light, which weakens as the smoke
            // takes over.
            float lit = clamp01(0.5f + 0.5f * dy) * (1.0f - smokeMix * 0.5f);
            Rgb smoke = mix(mix(rgb8(26, 22, 22), rgb8(110, 96, 86), n2 * (0.4f + 0.6f * (1.0f - dy) * 0.5f)),
                            rgb8(200, 110, 50), lit * 0.4f * (1.0f - smokeMix));
            // Smoke is blended before fire is added, so the fire glows on top. Its opacity starts
            // at 0.35 of the density and reaches full once smokeMix is 0.65.
            blendPixel(canvas, x, y, smoke, density * clamp01(0.35f + smokeMix));
            float heat = density * heatScale * (1.05f - 0.7f * dist) * (0.35f + 1.0f * n2);
            // Ageing cools the rim first: when smokeMix is 1, heat is gone beyond 0.8 of the edge
            // but survives in the core.
            heat *= 1.0f - smokeMix * smoothstep(0.1f, 0.8f, edge);
            if (heat > 0.0f)
                addPixel(canvas, x, y, scale(fireRamp(heat * 1.3f), clamp01(heat * 2.5f)));
        }
    // The flash starts at strength 0.8 and falls to 0 exactly at age 0.2, so it ends without a
    // jump.
    if (age < 0.2f)
        addGlow(canvas, centre, radius * 1.5f, {1.0f, 0.85f, 0.6f}, (0.2f - age) * 4.0f);
}
