// The tank scene's per-call values: every camera, fade, pulse, flare and emitter value it draws
// with, from its animation time, the flash level and the spectrum. Relies on the scenes' shared
// values, the cue sheet and the shared numeric helpers.
#include "show/tank_values.h"

#include "show/cues.h"

#include "render/numeric.h"

#include <algorithm>
#include <cmath>

// Turns the music position, flash level and spectrum into the numbers the tank scene draws with.
// tankAnimationTime nudges the music position by three spectrum bins, and the result is the ta the
// other functions take. Small curves such as tankFade, tankFlashBump and tankBurst feed the
// colours, cameras and fire. tankViewCameras builds eight cameras, and tankCameraChoice picks the
// one to use. No results are kept between calls, though tankFireEmitters advances the shared
// random generator.
float tankAnimationTime(float t, const float *s)
{
    return t + 0.15f * (0.0125f * s[0] - 0.015f * s[1] + 0.025f * s[2]);
}

float tankFade(float ta)
{
    if (ta < CUE_FADE)
        return 1.0f;
    if (ta <= CUE_FADE_END)
        return 1.0f - (ta - CUE_FADE);
    return 0.0f;
}

// A bump that is 0 at flash 0 and at flash 1 and peaks at flash 1/9, made of two parabolas that
// meet at x = 1. A flash of 0.5 gives x = 4.5, y = 0.4375 and a result of about 0.81.
float tankFlashBump(float flash)
{
    float x = 9.0f * flash;
    if (x <= 1.0f)
        return 1.0f - (1.0f - x) * (1.0f - x);
    float y = 0.125f * (x - 1.0f);
    return 1.0f - y * y;
}

float tankBarPulse(float ta)
{
    // Falls from 1 to 0 over the first quarter of each pattern, then stays 0: at ta 20.125 fmod
    // gives 0.5, so a is 0.5.
    float a = std::max(0.0f, 1.0f - std::fmod(4.0f * ta, 4.0f));
    if (ta > CUE_FINALE)
        a = 0.0f;
    if (ta >= CUE_BLAST && ta < CUE_FADE)
        a = 1.0f - 2.0f * (ta - CUE_BLAST);
    return a;
}

void tankFogColour(float ta, float flash, float colour[4])
{
    float m = tankFade(ta);
    float a = tankBarPulse(ta);
    float u = 1.0f - (a * a * a * a + 0.75f * flash);
    colour[0] = sceneSkyColour[0] * m * u;
    colour[1] = sceneSkyColour[1] * m * u * u;
    colour[2] = sceneSkyColour[2] * m * u * u * u;
    colour[3] = 1.0f;
}

Camera tankLightCamera(float ta)
{
    static const float eye[3] = {10.0f, 60.0f, 30.0f}, origin[3] = {0.0f, 0.0f, 0.0f};
    // The eye is the same vector as light 0's direction in drawTankScene; the two must match for
    // shadow and shading to agree. It lies about 67.8 from the origin, inside the 60 to 100 depth
    // range.
    return sceneCamera(eye, origin, 60.0f, 100.0f, ta >= CUE_PULL_BACK ? 30.0f : 6.0f, 0.0f);
}

// C1 to C8 before their adjustments.
static void tankBaseCameras(float ta, const float *s, Camera cameras[8])
{
    float p = VORT_PI * ta;
    float lift = 1.5f * vortEase(std::sin(2.0f * p));
    float shake = std::sin(VORT_PI * vortEase(0.6f * s[1])) - std::sin(VORT_PI * vortEase(0.7f * s[0]));
    const struct {
        float eye[3], target[3], fov, roll;
    } table[8] = {
        {{3.0f, 0.4f + 0.2f * std::sin(0.6f * p), 0.5f * std::cos(1.3f * p) - 5.0f}, {1.0f, 1.0f, 1.0f}, 60.0f, 0.0f},
        {{3.0f, 0.1f + 0.05f * std::sin(0.6f * p), 0.25f * std::cos(1.3f * p) + 4.0f}, {-1.0f, 1.5f, 1.0f}, 80.0f, 0.0f},
        {{-3.0f * std::sin(1.75f * p), 0.4f + 0.2f * std::sin(0.6f * p) + lift,
          std::cos(1.75f * p) * (0.5f * std::cos(1.3f * p) - 5.0f)},
         {1.0f, 1.0f, 1.0f}, 60.0f, 0.0f},
        {{3.0f * std::cos(1.25f * p), 0.1f + 0.05f * std::sin(0.6f * p) + lift,
          std::sin(1.25f * p) * (0.25f * std::cos(1.3f * p) + 4.0f)},
         {-1.0f, 1.5f, 1.0f}, 80.0f, 0.0f},
        {{1.5f, 0.5f, -2.0f - 0.1f * std::cos(1.1f * p)}, {1.5f, 0.5f, 2.0f}, 70.0f,
         360.0f * vortClamp01(0.25f * (ta - 4.0f))},
        {{0.0f, 2.0f, -3.0f}, {0.0f, 2.0f, 0.0f}, 60.0f, 0.0f},
        {{3.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, 50.0f, 2.0f * shake},
        {{4.0f, 1.5f, -2.0f}, {1.0f, 2.5f, 6.0f}, 70.0f, 0.12f * shake},
    };
    for (int i = 0; i < 8; i++)
        cameras[i] = sceneCamera(table[i].eye, table[i].target, 0.1f, 1024.0f, table[i].fov, table[i].roll);
}

// The end move: the cameras pull out, rise and roll from pattern 34.
static void endMove(Camera *c, float ta)
{
    float h = ta - CUE_PULL_BACK, g = ta - CUE_BLAST;
    c->eye[0] *= 1.0f + 1.75f * vortEase(h);
    c->eye[1] += 10.0f * vortEase(2.0f * h);
    c->eye[2] *= 1.0f + 0.35f * vortEase(h);
    c->roll += 9.0f * vortEase(70.0f * g) - 20.0f * vortEase(1.7f * g);
    if (g >= 0.0f)
        c->roll -= 30.0f * std::min(0.5f * g, 1.0f);
}

// The flash shove: eyes and targets pushed, and mirrored on alternate flashes.
static void flashShove(Camera *c, float ta, float flash, float fl)
{
    const float eyeShove[3] = {2.0f, 0.5f, 2.0f}, targetShove[3] = {1.0f, 1.25f, 2.0f};
    sceneAdd3(c->eye, fl, eyeShove);
    sceneAdd3(c->target, fl, targetShove);
    float swing = 5.0f * (1.0f - flash) * (1.0f - flash);
    // Changes every two patterns: ta 14 gives 7, odd, and ta 16 gives 8, even. The eye is mirrored
    // after the shove, so the shove flips with it.
    if ((int)(ta / 2.0f) % 2 != 0) {
        c->target[0] += swing;
    } else {
        c->eye[0] = -c->eye[0];
        c->target[0] -= swing;
    }
}

void tankViewCameras(float ta, float flash, const float *s, Camera cameras[8], float *fogEndFactor)
{
    static const float weights[8] = {1.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0.5f, 0.5f, 0.0625f};
    float a[3], b[3];
    sceneMusicOffsets(s, a, b);
    float fl = tankFlashBump(flash);
    bool calm = flash <= 0.0f;
    bool main = ta < CUE_FINALE;
    // The third and seventh eighth of each pattern: cameras jump up, fog closes in.
    bool jump = ta > 14.0f && main && calm && (int)(8.0f * ta) % 4 == 2;
    // Every fifth quarter pattern the target swings along z and back.
    bool swing = ta > 13.0f && main && calm && (int)(4.0f * ta) % 5 == 1;
    // Now and then the cameras look toward the helicopters' flight line.
    bool lookUp = ta > 28.0f && main && (int)(7.0f * ta) % 6 == 3 && (int)(6.0f * ta) % 7 != 0;
    *fogEndFactor = jump ? 0.2f : 1.0f;

    tankBaseCameras(ta, s, cameras);
    // Order matters: the end move scales the eye before the music offset is added, and the look-up
    // comes last to replace whatever target and fov the earlier steps made.
    for (int i = 0; i < 8; i++) {
        Camera *c = &cameras[i];
        bool last = i == 7;
        if (ta >= CUE_PULL_BACK)
            endMove(c, ta);
        sceneAdd3(c->eye, weights[i], b);
        sceneAdd3(c->target, weights[i], a);
        if (ta >= 11.0f && ta < CUE_DROP) {
            float q = vortEase(1.33f * (ta - 11.25f));
            c->fov += 10.0f * q;
            c->roll += 360.0f * q;
            c->eye[2] -= 5.0f * q;
        }
        if (ta > CUE_DROP && main && calm && !last)
            c->roll += 5.0f * (0.5f * std::sin(4.0f * VORT_PI * ta) + 0.75f * std::cos(0.3f * s[1]));
        if (ta > 14.0f && s[2] > 0.65f && calm && !last)
            c->roll -= s[2] - 0.65f;
        if (jump) {
            c->eye[1] = 4.0f * c->eye[1] + 10.0f;
            c->target[2] += 3.0f;
        }
        if (swing) {
            float e = 2.0f * vortEase(std::fmod(4.0f * ta, 1.0f));
            // Goes out on a square curve to 8 at e = 1, then back in a straight line to 0 at e =
            // 2: e = 0.5 gives 2 and e = 1.5 gives 4.
            c->target[2] += 8.0f * (e <= 1.0f ? e * e : 2.0f - e);
        }
        c->fov += 20.0f * fl;
        if (flash > 0.0f)
            flashShove(c, ta, flash, fl);
        if (lookUp) {
            // Keeps pace with the second helicopter of tankHelicopterPositions: same x and y, and
            // both move 39 units per pattern (60 * 0.65 and 120 * 0.325). At ta 33.1 the target's
            // z is -18.6 and the helicopter's -15.9.
            sceneSet3(c->target, -7.0f, 8.0f, 60.0f * std::fmod(0.65f * (ta - 0.5f), 1.0f) - 30.0f);
            c->fov = 50.0f;
        }
    }
}

TankCamera tankCameraChoice(float ta, float flash)
{
    if (flash > 0.0f)
        return TANK_C1;
    // C5, C6, C7 one pattern each; C1 and C2 every half pattern; then C4, C3, C2, C1.
    if (ta < CUE_DROP)
        return (TankCamera)(TANK_C5 + (int)ta % 3);
    if (ta < 16.0f)
        return (TankCamera)(TANK_C1 + (int)(2.0f * ta) % 2);
    if (ta <= CUE_FINALE)
        return (TankCamera)(TANK_C4 - (int)(2.0f * ta) % 4);
    return TANK_C2;
}

float tankTrackTime(float ta, float flash)
{
    // The pieces join at whole turns of the track loop. The time leaps from 12 to 18 at the drop
    // and from 51 to 34 at the pull-back, so the links keep their place on the loop.
    float s = 1.5f * ta;
    if (ta < 11.0f)
        s = ta;
    else if (ta < CUE_DROP)
        s = CUE_DROP - (1.0f - (ta - 11.0f)) * (1.0f - (ta - 11.0f));
    else if (ta >= CUE_PULL_BACK)
        s = CUE_PULL_BACK + 0.5f * vortEase(ta - CUE_PULL_BACK);
    return s - 0.5f * tankFlashBump(flash);
}

float tankBlastTime(float ta)
{
    if (ta < CUE_DROP) {
        // Runs the blast backwards: the flight time shrinks from 1.5 at ta 0 to 0 at 11.9, so the
        // boxes gather into the tank and the barrel appears just before the drop. Halfway, at
        // 5.95, it is still about 1.41.
        float v = vortClamp01(ta / 11.9f);
        return 1.5f * (1.0f - v * v * v * v);
    }
    if (ta < CUE_BLAST)
        return 0.0f;
    return ta - CUE_BLAST;
}

float tankBurst(float ta)
{
    // The upper bound is needed because the fourth power would grow again later than one pattern
    // after the blast. A quarter pattern in, the burst is already down to about 0.32.
    if (ta < CUE_BLAST || ta > CUE_BLAST + 1.0f)
        return 0.0f;
    float x = 1.0f - (ta - CUE_BLAST);
    return x * x * x * x;
}

float tankFireGravity(float ta, float flash)
{
    return 100.0f * (1.0f - tankFlashBump(flash)) - vortEase(10.0f * (ta - CUE_BLAST));
}

float tankFireSize(float ta, float flash)
{
    return tankFade(ta) * (1.0f + 4.0f * tankFlashBump(flash) + 3.0f * tankBurst(ta));
}

int tankHelicoptersFly(float ta)
{
    return ta >= 21.0f && ta < CUE_PULL_BACK;
}

void tankHelicopterPositions(float ta, float positions[2][3])
{
    sceneSet3(positions[0], -3.0f, 10.0f, 120.0f * std::fmod(0.41f * (ta - 0.7f), 2.0f) - 60.0f);
    sceneSet3(positions[1], -7.0f, 8.0f, 120.0f * std::fmod(0.325f * (ta - 1.2f), 2.0f) - 60.0f);
}

int tankFlares(float ta, float flash, float positions[TANK_FLARES][3], float rotations[TANK_FLARES],
               float sizes[TANK_FLARES], float colours[TANK_FLARES][4], float *u)
{
    if (!(flash > 0.0f || ta > CUE_BLAST))
        return 0;
    for (int i = 0; i < TANK_FLARES; i++) {
        if (ta >= CUE_BLAST)
            sceneSet3(positions[i], 0.0f, 0.0f, 0.0f);
        else
            sceneSet3(positions[i], 0.0f, 2.9f, 4.75f);
        rotations[i] = ta * (0.2f * (float)(2 - i % 4) + 0.3f * (float)i);
        sizes[i] = 0.9f + 0.1f * std::sin(1.3974f * (float)i);
        float dim = 1.0f - flash;
        colours[i][0] = dim;
        colours[i][1] = 0.75f * dim;
        colours[i][2] = 0.5f * dim;
        colours[i][3] = 1.0f;
    }
    *u = ta > CUE_BLAST ? vortClamp01(1.0f - (ta - CUE_BLAST)) : flash;
    return 1;
}

TankFire tankFireEmitters(float ta, float flash)
{
    TankFire fire;
    float fl = tankFlashBump(flash);
    float v = tankBurst(ta);
    // Fades the drive effects as the tracks stop. tankTrackTime adds half an ease and takes off
    // half the bump, so doubling yields 1 - ease + bump.
    float z = ta > CUE_PULL_BACK ? 1.0f - 2.0f * (tankTrackTime(ta, flash) - CUE_PULL_BACK) : 1.0f;
    for (int e = 0; e < SCENE_EMITTERS; e++) {
        float fe = (float)e;
        float *pos = fire.positions[e], *vel = fire.velocities[e];
        fire.life[e] = 1.0f;
        if (fl > 0.0f) {
            // During a flash every emitter rides the launched smoke along z.
            float d = 1.0f - flash;
            // d grows as the flash level falls. The height climbs from 2.9 on a parabola that tops
            // out at 42.9 when d = 1, while z runs to 244.75; d = 0.5 gives 32.9 and 124.75.
            sceneSet3(pos, 0.0f, 2.9f + 80.0f * d - 40.0f * d * d, 4.75f + 240.0f * d);
        } else {
            sceneSet3(pos, 1.6f - 3.2f * (float)(e % 2), 0.5f + 0.45f * std::cos(2.3f * fe),
                 2.8f * std::cos(3.325f * VORT_PI * fe) - 0.15f);
        }
        sceneSet3(vel, 10.0f * std::sin(0.34f * fe + ta), 30.0f * (0.5f + 0.5f * std::sin(3.7f * fe + ta)) + 4.0f + 2.0f * v,
             10.0f * std::cos(0.63f * fe + ta));
        fire.kinds[e] = fl > 0.0f ? 2 : 1;
        // b mixes the smooth velocity, weighted 1 - b, with random scatter, weighted b. It is 0.5
        // when both eases are 0; above 1 the smooth part reverses.
        float b = 3.0f * vortEase(13.0f * std::sin(4.0f * ta + 1.64f * fe) - 4.0f) + 0.5f + 5.0f * vortEase(20.0f * v);
        // Drawn into variables because C++ leaves the evaluation order of function arguments open.
        // Each emitter takes three draws whether or not there is a flash, so the shared generator
        // advances equally on every call.
        float r1 = vortFrand();
        float r2 = vortFrand();
        float r3 = vortFrand();
        float scale = (1.0f + fl) * (1.0f + 2.0f * v);
        float x = 5.0f * pos[0] + (1.0f - b) * vel[0] + (10.0f * v + 8.0f) * b * (0.5f - r1);
        float y = (1.0f - b) * vel[1] + (10.0f * v + 4.0f) * b * (0.5f - r2) + 20.0f * (1.0f - z) + 5.0f * v;
        float w = 20.0f * (pos[1] - 0.5f) + (1.0f - b) * vel[2] + (10.0f * v + 7.0f) * b * (0.5f - r3);
        sceneSet3(vel, x * scale, y * scale, w * scale);
    }
    // The sine is 0 at bump 0 and at bump 1 and peaks between them, so the push of 600 against the
    // driving wind comes at half bump.
    fire.windZ = 600.0f * std::sin(VORT_PI * fl) - 400.0f * z;
    return fire;
}

