// The twelve clip animations, each a pure function of its frame number so any frame can be drawn
// alone; periodic motions complete whole cycles so that looping clips join smoothly.
#include <cmath>
#include <vector>

#include "media.h"
#include "scenery.h"

namespace {

const float kPi = 3.14159265f;
const float kRate = 20.0f;  // pictures per second the show plays

// Immutable noise shared by every clip frame; built once on first use.
const NoiseField &clipNoise()
{
    static const NoiseField noise = makeNoiseField(256, 4, 5, 900);
    return noise;
}

// Time as the show plays it, not as the stream declares it: frame 30 is at 1.5 seconds.
float seconds(int frame)
{
    return frame / kRate;
}

// Phase that turns `cycles` whole turns over the clip.
float loopPhase(int frame, int frames, float cycles)
{
    // With 2 cycles over 80 frames, frame 20 gives pi. Frame number `frames`, which is never
    // drawn, would match frame 0, so the step from the last picture back to the first is as large
    // as the others. This holds only for whole cycles, and frames must not be zero.
    return 2.0f * kPi * cycles * frame / frames;
}

// The flag banner waving in the wind, hoisted on a pole at `poleX`; burnt(u, v) < 0 removes cloth.
template <typename Burn>
void drawWavingFlag(Canvas &canvas, float poleX, float top, float width, float height, float phase, Burn burnt)
{
    fillRect(canvas, poleX - 3, top - 8, poleX, float(canvas.height), rgb8(40, 36, 34), 1.0f);
    fillDisc(canvas, {poleX - 1.5f, top - 9}, 3, rgb8(200, 180, 90), 1.0f);
    // The cloth is drawn column by column; u runs from 0 at the pole to 1 at the free end.
    for (int x = int(poleX); x < int(poleX + width) && x < canvas.width; ++x) {
        float u = (x - poleX) / width;
        // About 1.6 waves fit across the cloth. Subtracting the phase makes the crests travel away
        // from the pole as it grows.
        float wave = 2.0f * kPi * 1.6f * u - phase;
        // Both effects are multiplied by u, so the cloth stays fixed and evenly lit at the pole.
        // The cosine follows the slope of the wave and changes the brightness by up to 40 percent
        // at the free end.
        float lift = 7.0f * u * std::sin(wave), shade = 1.0f + 0.4f * u * std::cos(wave);
        for (int y = 0; y < canvas.height; ++y) {
            // Works backwards from the pixel to the place on the cloth, so no holes appear where
            // the wave stretches it. With top 22 and height 84, y = 64 at the pole gives v = 0.5.
            // The 3 * u term lets the free end sag by three pixels.
            float v = (y - top - lift - 3.0f * u) / height;
            if (v < 0.0f || v > 1.0f)
                continue;
            // Distance to the nearer of the top and bottom edges in pixels, plus a half: opacity
            // is 0.5 on the edge and full from half a pixel inside.
            float edge = clamp01(std::min(v, 1.0f - v) * height + 0.5f);
            // Above 1/12 the cloth keeps its colour, below that it chars, and below 1/40 the glow
            // is added as well.
            float b = burnt(u, v);
            if (b < 0.0f)
                continue;
            Rgb cloth = scale(flagColour(u, v), shade);
            // Cloth chars black and glows just ahead of the burning edge.
            cloth = mix(cloth, add(rgb8(20, 10, 6), scale(fireRamp(0.7f), clamp01(1.0f - b * 40.0f))),
                        clamp01(1.0f - b * 12.0f));
            blendPixel(canvas, x, y, cloth, edge);
        }
    }
}

// Restarting the generator from the seed gives the same people in every frame; only pan and time
// move them. All random values are drawn for each person, needed or not, so adding or reordering a
// draw changes the whole row.
void drawCrowdRow(Canvas &canvas, uint64_t seed, int count, float baseY, float height, float pan, float time,
                  Rgb colour)
{
    Rng rng = makeRng(seed);
    for (int i = 0; i < count; ++i) {
        float x = nextRange(rng, -20, 276) + pan;
        float h = height * nextRange(rng, 0.85f, 1.1f), speed = nextRange(rng, 2.0f, 5.0f), ph = nextRange(rng, 0, 6);
        bool raises = nextFloat(rng) < 0.45f, sign = nextFloat(rng) < 0.15f;
        float arm = raises ? 0.5f + 0.5f * std::sin(time * speed + ph) : 0.0f;
        float bob = 1.2f * std::fabs(std::sin(time * speed * 0.5f + ph));
        // Wraps people round a strip 296 pixels wide, from -20 to 276, so that they vanish and
        // reappear near its ends: x = -30 becomes 246. fmod keeps the sign of its dividend, so pan
        // must not fall below -276; at -10 pixels a second that allows 27.6 seconds.
        x = std::fmod(x + 296.0f, 296.0f) - 20.0f;
        // Someone with a sign holds the arm at a fixed 0.7 instead of waving, but still bobs.
        drawPerson(canvas, {x, baseY - bob + h * 0.02f}, h, sign ? 0.7f : arm, sign, colour);
    }
}

// Ground from `horizon` down, darker toward the viewer.
void fillGround(Canvas &canvas, float horizon, Rgb far, Rgb near)
{
    // A horizon at or below the bottom edge draws nothing, which also keeps the division from
    // meeting zero. The horizon must not be negative, since rows are written straight from it.
    for (int y = int(horizon); y < canvas.height; ++y) {
        Rgb c = mix(far, near, (y - horizon) / (canvas.height - horizon));
        for (int x = 0; x < canvas.width; ++x)
            pixelAt(canvas, x, y) = c;
    }
}

void drawSkyline(Canvas &canvas, uint64_t seed, float ground, Rgb colour)
{
    Rng rng = makeRng(seed);
    // Buildings start 10 to 24 pixels apart and are 10 to 26 wide, so they may overlap or leave
    // gaps. The seed fixes the outline, and the minimum step of 10 guarantees that the loop ends.
    for (float x = -4; x < canvas.width; x += nextRange(rng, 10, 24)) {
        float w = nextRange(rng, 10, 26), h = nextRange(rng, 10, 44);
        fillRect(canvas, x, ground - h, x + w, ground + 1, colour, 1.0f);
    }
}

// A flash over the whole frame that fades over a few pictures after `start` seconds.
void flashFrame(Canvas &canvas, float time, float start, float strength)
{
    // At strength 0.8 the red added is 0.8 at the start and 0.4 after 0.15 seconds. Light is added
    // to what is already drawn, so call this after whatever the flash should brighten.
    float k = time - start;
    if (k < 0.0f || k > 0.3f)
        return;
    float a = strength * (1.0f - k / 0.3f);
    for (Rgb &p : canvas.pixels)
        p = add(p, {a, a * 0.9f, a * 0.7f});
}

// Debris flung from `origin` at `start`: dark fragments on ballistic arcs.
void drawDebris(Canvas &canvas, uint64_t seed, Vec2 origin, float time, float start, float ground)
{
    float k = time - start;
    if (k <= 0.0f)
        return;
    Rng rng = makeRng(seed);
    for (int i = 0; i < 40; ++i) {
        float vx = nextRange(rng, -90, 90), vy = nextRange(rng, -150, -40);
        // Position comes directly from the elapsed time, with no state kept between frames. The
        // term 160 * k * k is a downward pull of 320 pixels per second squared: a fragment with vy
        // = -80 peaks after 0.25 seconds, 10 pixels above the origin.
        Vec2 p{origin.x + vx * k, origin.y + vy * k + 160.0f * k * k};
        if (p.y < ground)
            fillDisc(canvas, p, nextRange(rng, 0.6f, 1.6f), rgb8(255, 180, 90), 0.9f);
    }
}

// Constant description of one explosion; drawBlast works out its size, age and height from the
// time and never changes it.
struct Blast {
    Vec2 at;
    float start;   // seconds
    float radius;  // full size
    float seed;
};

void drawBlast(Canvas &canvas, const Blast &b, float time, float rise)
{
    float k = time - b.start;
    if (k < 0.0f)
        return;
    // Age reaches 1 after 2.5 seconds and stays there, so an old blast is still drawn, lifted by
    // the full `rise` pixels.
    float age = clamp01(k / 2.5f);
    // Fast growth that levels off: about 63 percent of the radius after 0.25 seconds and 98
    // percent after one second.
    float r = b.radius * (1.0f - std::exp(-4.0f * k));
    drawExplosion(canvas, clipNoise(), {b.at.x, b.at.y - rise * age}, r, age, b.seed);
}

void drawDuskBackdrop(Canvas &canvas, float horizon, float drift)
{
    drawSky(canvas, horizon, rgb8(36, 30, 70), rgb8(246, 130, 52));
    drawClouds(canvas, clipNoise(), 10, horizon - 10, 0.55f, rgb8(255, 170, 110), rgb8(80, 40, 70), drift);
}

}  // namespace

void drawFlagClip(Canvas &canvas, int frame, int frames)
{
    drawSky(canvas, 128, rgb8(70, 96, 140), rgb8(190, 200, 210));
    drawClouds(canvas, clipNoise(), 0, 128, 0.5f, rgb8(240, 240, 245), rgb8(120, 130, 150), seconds(frame) * 8);
    // A constant 1 is well above the charring limit, so the whole cloth stays unburnt.
    drawWavingFlag(canvas, 52, 22, 160, 84, loopPhase(frame, frames, 6), [](float, float) { return 1.0f; });
}

void drawCrowdClip(Canvas &canvas, int frame, int)
{
    float t = seconds(frame);
    fillVerticalGradient(canvas, rgb8(120, 80, 56), rgb8(200, 120, 60));
    drawSmoke(canvas, clipNoise(), {180, 100}, 30, 110, t, 0.6f, rgb8(90, 80, 76), 0.6f);
    // Rows go from back to front, each larger, darker and quicker to slide (3, 6 and 10 pixels a
    // second), which gives the crowd depth.
    drawCrowdRow(canvas, 11, 26, 96, 40, -t * 3, t, rgb8(80, 54, 44));
    drawCrowdRow(canvas, 12, 18, 116, 62, -t * 6, t, rgb8(44, 28, 24));
    drawCrowdRow(canvas, 13, 11, 146, 96, -t * 10, t, rgb8(12, 8, 8));
}

void drawRigPumpClip(Canvas &canvas, int frame, int frames)
{
    drawDuskBackdrop(canvas, 100, seconds(frame) * 4);
    // Must come before the ground: the disc reaches down to y = 108, and the ground from 100 on
    // hides its lower part so that it sits on the horizon.
    drawSun(canvas, {190, 96}, 12, rgb8(255, 190, 90));
    fillGround(canvas, 100, rgb8(40, 20, 24), rgb8(10, 6, 6));
    drawPumpJack(canvas, {104, 120}, 52, loopPhase(frame, frames, 2), rgb8(10, 6, 6));
}

void drawFirstBlastClip(Canvas &canvas, int frame, int)
{
    float t = seconds(frame);
    drawSky(canvas, 96, rgb8(60, 70, 96), rgb8(200, 170, 140));
    fillGround(canvas, 96, rgb8(120, 96, 70), rgb8(60, 44, 30));
    drawSkyline(canvas, 5, 96, rgb8(70, 60, 60));
    // Blast, debris and flash share the start time 0.2 and have to be changed together. The flash
    // comes last so that it lights the complete picture.
    drawBlast(canvas, {128, 86, 0.2f, 60, 1.0f}, t, 26);
    drawDebris(canvas, 31, {128, 90}, t, 0.2f, 128);
    flashFrame(canvas, t, 0.2f, 0.9f);
}

void drawRiotClip(Canvas &canvas, int frame, int)
{
    float t = seconds(frame);
    fillVerticalGradient(canvas, rgb8(10, 10, 20), rgb8(60, 40, 36));
    drawSkyline(canvas, 17, 92, rgb8(20, 18, 24));
    // The glows are added before the ground, which then covers whatever falls below the horizon.
    addGlow(canvas, {60, 60}, 24, rgb8(255, 160, 60), 0.5f);
    addGlow(canvas, {200, 54}, 20, rgb8(255, 160, 60), 0.4f);
    fillGround(canvas, 92, rgb8(34, 26, 24), rgb8(14, 10, 10));
    drawFlame(canvas, clipNoise(), {170, 112}, 14, 40, t, 1.3f);
    drawSmoke(canvas, clipNoise(), {90, 110}, 30, 120, t, 0.8f, rgb8(130, 120, 120), 0.7f);
    drawCrowdRow(canvas, 21, 20, 112, 44, t * 12, t * 1.5f, rgb8(8, 6, 6));
    // Flashes of thrown fireworks and stun grenades at fixed moments.
    Rng rng = makeRng(77);
    // Time and place are drawn for all six flashes before the time test, so each one keeps its own
    // values in every frame. A flash fades from 2.0 to nothing in a quarter of a second.
    for (int i = 0; i < 6; ++i) {
        float when = nextRange(rng, 0.2f, 4.2f);
        Vec2 at{nextRange(rng, 20, 236), nextRange(rng, 60, 110)};
        float k = t - when;
        if (k >= 0.0f && k < 0.25f)
            addGlow(canvas, at, 18, {1.0f, 0.9f, 0.7f}, 2.0f * (1.0f - k / 0.25f));
    }
    // Drawn last, so this smoke lies in front of the crowd.
    drawSmoke(canvas, clipNoise(), {200, 128}, 40, 90, t + 3, -0.5f, rgb8(90, 86, 90), 0.5f);
}

void drawPumpFieldClip(Canvas &canvas, int frame, int frames)
{
    drawSky(canvas, 90, rgb8(14, 40, 60), rgb8(150, 160, 150));
    drawClouds(canvas, clipNoise(), 5, 80, 0.58f, rgb8(200, 200, 190), rgb8(40, 60, 80), seconds(frame) * 3);
    fillGround(canvas, 90, rgb8(60, 60, 50), rgb8(20, 20, 16));
    const Rgb ink = rgb8(8, 10, 10);
    struct Jack {
        float x, y, size, offset;
    };
    // Ordered from far to near, so larger jacks cover smaller ones. The fixed offset puts each at
    // another point of the stroke without disturbing the loop.
    const Jack jacks[] = {
        {220, 92, 8, 0.3f}, {40, 94, 11, 1.9f}, {150, 98, 16, 4.1f}, {236, 110, 26, 2.7f}, {70, 126, 40, 0.0f}};
    for (const Jack &j : jacks)
        drawPumpJack(canvas, {j.x, j.y}, j.size, loopPhase(frame, frames, 2) + j.offset, ink);
    drawFlame(canvas, clipNoise(), {190, 76}, 3, 12, seconds(frame), 1.2f);
    drawLine(canvas, {190, 76}, {190, 91}, 1.0f, ink, 1.0f);
}

void drawBomberFlightClip(Canvas &canvas, int frame, int frames)
{
    float t = float(frame) / frames;
    drawSky(canvas, 128, rgb8(30, 70, 140), rgb8(150, 190, 225));
    drawClouds(canvas, clipNoise(), 30, 128, 0.5f, rgb8(250, 250, 255), rgb8(140, 160, 190), seconds(frame) * 10);
    // Crosses the picture on a gently rising line: halfway through the clip it is at x = 130, y =
    // 53. The two trails stretch 180 pixels behind and are drawn first, so the aircraft covers
    // their front ends.
    Vec2 at{-80.0f + 420.0f * t, 58.0f - 10.0f * t};
    for (float dy : {3.0f, 5.0f}) {
        Vec2 from{at.x - 10, at.y + dy}, to{at.x - 190, at.y + dy + 5};
        drawLine(canvas, from, to, 2.5f, {1, 1, 1}, 0.55f);
    }
    drawBomber(canvas, at, 40, -0.03f, rgb8(40, 44, 52));
}

void drawSecondBlastClip(Canvas &canvas, int frame, int)
{
    float t = seconds(frame);
    drawSky(canvas, 100, rgb8(20, 20, 34), rgb8(90, 70, 70));
    fillGround(canvas, 100, rgb8(50, 40, 36), rgb8(20, 16, 14));
    drawSkyline(canvas, 23, 100, rgb8(16, 14, 18));
    // Seconds since the first blast; the 0.3 matches the start time given to the blast, debris and
    // flash below.
    float k = t - 0.3f;
    if (k > 0.0f) {
        // A flat ring of dust spreads over the ground towards a radius of 160, reaching about 92
        // percent after one second. Its opacity holds at 0.5 for half a second and is gone after
        // three.
        float ring = 160.0f * (1.0f - std::exp(-2.5f * k));
        fillEllipse(canvas, {150, 102}, ring, ring * 0.12f, rgb8(140, 110, 90), 0.5f * clamp01(1.2f - k * 0.4f), 6);
    }
    drawBlast(canvas, {{150, 96}, 0.3f, 44, 2.0f}, t, 16);
    // A second, smaller burst follows 0.4 seconds later and 26 pixels higher.
    drawBlast(canvas, {{150, 70}, 0.7f, 30, 3.0f}, t, 30);
    drawDebris(canvas, 41, {150, 96}, t, 0.3f, 128);
    flashFrame(canvas, t, 0.3f, 0.8f);
}

void drawBurningFlagClip(Canvas &canvas, int frame, int frames)
{
    float t = float(frame) / frames, s = seconds(frame);
    fillVerticalGradient(canvas, rgb8(14, 12, 16), rgb8(50, 30, 26));
    const NoiseField &noise = clipNoise();
    // Rises from 0.05 towards 1.15. The terms it is compared with add up to at most 1.1, so the
    // last cloth is gone at about 95 percent of the clip.
    float level = 0.05f + 1.1f * t;
    // Cloth left where this is positive: the fire eats up from the bottom fly corner, ragged by noise.
    auto burnt = [&](float u, float v) {
        // Noise is read in cloth coordinates, so the ragged edge stays with the cloth and does not
        // slide as the fire advances. Doubling the contrast about 0.5 makes it rougher.
        float n = clamp01((sampleNoise(noise, u * 220.0f, v * 130.0f) - 0.5f) * 2.0f + 0.5f);
        return 0.35f * n + 0.5f * (1.0f - v) + 0.25f * (1.0f - u) - level;
    };
    drawSmoke(canvas, noise, {140, 100}, 26, 100, s, 0.5f, rgb8(70, 64, 62), 0.8f * t);
    drawWavingFlag(canvas, 52, 22, 160, 84, loopPhase(frame, frames, 3), burnt);
    // Flames ride the burning edge: they stand on the cloth that is still there.
    for (int i = 0; i < 14; ++i) {
        float u = (i + 0.5f) / 14.0f;
        // Climbs each of the 14 columns from the bottom in steps of 0.03 and puts one flame at the
        // first cloth found; a column burnt through gets none.
        for (float v = 1.0f; v > 0.0f; v -= 0.03f)
            if (burnt(u, v) > 0.0f) {
                float flicker = 0.6f + 0.8f * sampleNoise(noise, i * 31.0f, s * 60.0f);
                // The numbers 52, 22, 160 and 84 repeat the flag's place and size from the
                // drawWavingFlag call and must change with it. The wave is left out, and the
                // flame's foot is set 6 pixels lower.
                drawFlame(canvas, noise, {52 + u * 160, 22 + v * 84 + 6}, 13, 40 * flicker, s + i * 0.37f, 1.0f);
                break;
            }
    }
}

void drawHelicopterClip(Canvas &canvas, int frame, int frames)
{
    float t = float(frame) / frames, s = seconds(frame);
    drawDuskBackdrop(canvas, 104, s * 3);
    drawSun(canvas, {128, 100}, 22, rgb8(255, 170, 70));
    fillGround(canvas, 104, rgb8(30, 14, 16), rgb8(8, 4, 4));
    const Rgb ink = rgb8(10, 6, 8);
    struct Copter {
        float x, y, size, speed;
    };
    const Copter copters[] = {{300, 40, 20, 300}, {330, 62, 28, 360}, {380, 30, 14, 250}};
    for (const Copter &c : copters) {
        // Speed is in pixels per clip, not per second, because t is a fraction: the first copter
        // goes from x = 300 towards 0. Using the start x as a phase keeps the three from bobbing
        // together.
        Vec2 at{c.x - c.speed * t, c.y + 2.0f * std::sin(s * 2.0f + c.x)};
        drawHelicopter(canvas, at, -c.size, s * 37.0f, ink);
    }
}

void drawBomberTakeoffClip(Canvas &canvas, int frame, int frames)
{
    drawSky(canvas, 100, rgb8(60, 80, 120), rgb8(230, 180, 130));
    fillGround(canvas, 100, rgb8(70, 70, 60), rgb8(30, 30, 26));
    fillRect(canvas, 0, 104, 256, 110, rgb8(46, 46, 48), 1.0f);
    for (float x = 4; x < 256; x += 24)
        fillRect(canvas, x, 106.5f, x + 10, 107.5f, rgb8(220, 220, 200), 0.8f);
    // Ground roll, rotation at 45 percent, then the climb; the smoke trail remembers past positions.
    auto position = [](float t) {
        // At t = 0.45 the aircraft is at about x = 38. The climb is the square of the time since
        // then, so the path leaves the runway without a kink.
        float x = -60.0f + 330.0f * t * t * 1.2f + 40.0f * t;
        float climb = t > 0.45f ? (t - 0.45f) * (t - 0.45f) * 260.0f : 0.0f;
        return Vec2{x, 96.0f - climb};
    };
    // The trail is rebuilt from all earlier frames, so any picture can be drawn alone, at a cost
    // that grows with the frame number. Puffs rise and widen with age and are invisible after two
    // thirds of the clip.
    for (int j = 0; j < frame; ++j) {
        float age = float(frame - j) / frames;
        Vec2 p = position(float(j) / frames);
        fillDisc(canvas, {p.x - 14, p.y + 2 - age * 12}, 2.0f + age * 22.0f, rgb8(50, 46, 44),
                 0.22f * clamp01(1.0f - age * 1.5f), 4);
    }
    float t = float(frame) / frames;
    // The pitch eases in between 40 and 60 percent, so it is already changing when the climb
    // begins at 45.
    float pitch = -0.25f * smoothstep(0.4f, 0.6f, t);
    drawBomber(canvas, position(t), 44, pitch, rgb8(34, 36, 40));
}

void drawThirdBlastClip(Canvas &canvas, int frame, int)
{
    float t = seconds(frame);
    drawSky(canvas, 98, rgb8(6, 8, 20), rgb8(40, 30, 40));
    fillGround(canvas, 98, rgb8(26, 22, 20), rgb8(8, 6, 6));
    for (int i = 0; i < 7; ++i) {
        // Seven blasts run from left to right, x = 20 to 236, starting every 0.35 seconds from
        // 0.15 to 2.25. Height, size and seed vary with i so that neighbours differ. Each flash
        // lasts 0.3 seconds and so ends before the next begins.
        Blast b{{20.0f + i * 36.0f, 96.0f - (i % 2) * 4.0f}, 0.15f + i * 0.35f, 20.0f + (i % 3) * 6.0f, 4.0f + i};
        drawBlast(canvas, b, t, 12);
        flashFrame(canvas, t, b.start, 0.25f);
    }
}
