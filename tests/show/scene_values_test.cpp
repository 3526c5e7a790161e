// The scenes' per-call values: camera choice, fades, pulses, fog, camera moves, track and blast
// times, flares and the emitters' generator draws. No GL.
#include "render/numeric.h"
#include "show/helicopter_values.h"
#include "show/tank_values.h"

#include <cmath>
#include <gtest/gtest.h>

// Checks the numbers the two scenes compute from pattern time ta, flash level and a four-bin
// spectrum, before anything is drawn. Most tests call one function with chosen times and compare
// with a table or a formula written out again here. The shared quantities recur: the flash bump
// and the track time pinned in early tests explain camera, fire and wind numbers in later ones.
// The emitter tests also depend on the global generator seed, so they set it just before the call
// and compare with draws replayed from the same seed.
static const float silence[4] = {0.0f, 0.0f, 0.0f, 0.0f};

TEST(TankValues, CameraChoice)
{
    // Before 12 the cameras C5, C6 and C7 take a pattern each in turn, so 11.9 falls in the third
    // slot. From 12 the rows change on half patterns, and 34.25 still belongs to C4 while 34.26
    // does not. A flash above zero, even 1e-6, overrides the time and picks C1.
    const struct {
        float ta, flash;
        TankCamera camera;
    } cases[] = {
        {0.0f, 0.0f, TANK_C5},   {-0.002f, 0.0f, TANK_C5}, {1.5f, 0.0f, TANK_C6},   {2.99f, 0.0f, TANK_C7},
        {3.0f, 0.0f, TANK_C5},   {11.9f, 0.0f, TANK_C7},   {12.0f, 0.0f, TANK_C1},  {12.5f, 0.0f, TANK_C2},
        {15.99f, 0.0f, TANK_C2}, {16.0f, 0.0f, TANK_C4},   {16.5f, 0.0f, TANK_C3},  {17.0f, 0.0f, TANK_C2},
        {17.5f, 0.0f, TANK_C1},  {34.0f, 0.0f, TANK_C4},   {34.25f, 0.0f, TANK_C4}, {34.26f, 0.0f, TANK_C2},
        {36.0f, 0.0f, TANK_C2},  {5.0f, 0.3f, TANK_C1},    {26.3f, 0.4f, TANK_C1},  {34.25f, 0.01f, TANK_C1},
        {16.5f, 1e-6f, TANK_C1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tankCameraChoice(c.ta, c.flash), c.camera) << "ta = " << c.ta << ", F = " << c.flash;
}

TEST(HelicopterValues, CameraChoiceCutsEveryFourBeats)
{
    // The quarter-pattern index modulo 3 picks the camera: 0 is D2, 1 is D3, 2 is D1. For example
    // 25.3 lies in quarter 101, and 101 mod 3 = 2 gives D1.
    const struct {
        float ta;
        ChaseCamera camera;
    } cases[] = {{0.0f, CHASE_D2},  {0.2f, CHASE_D2},  {0.25f, CHASE_D3},  {0.49f, CHASE_D3},
                 {0.5f, CHASE_D1},  {0.74f, CHASE_D1}, {0.75f, CHASE_D2},  {25.0f, CHASE_D3},
                 {25.05f, CHASE_D3}, {25.3f, CHASE_D1}, {27.5f, CHASE_D1}, {27.0f, CHASE_D2}};
    for (const auto &c : cases)
        EXPECT_EQ(helicopterCameraChoice(c.ta), c.camera) << "ta = " << c.ta;
}

TEST(TankValues, FadeFlashBumpAndBarPulse)
{
    const struct {
        float ta, fade;
    } fades[] = {{0.0f, 1.0f}, {34.99f, 1.0f}, {35.0f, 1.0f}, {35.5f, 0.5f}, {36.0f, 0.0f}, {37.0f, 0.0f}};
    for (const auto &c : fades)
        EXPECT_NEAR(tankFade(c.ta), c.fade, 1e-6) << "ta = " << c.ta;

    // The bump rises over the first ninth of the flash and falls over the other eight, along
    // parabolas that meet at 1. At 1/18 the rise is half done, 1 - 0.5^2 = 0.75; at 5/9 the fall
    // is half done, again 0.75.
    const struct {
        float flash, bump;
    } bumps[] = {{0.0f, 0.0f}, {1.0f / 18, 0.75f}, {1.0f / 9, 1.0f}, {5.0f / 9, 0.75f}, {1.0f, 0.0f}};
    for (const auto &c : bumps)
        EXPECT_NEAR(tankFlashBump(c.flash), c.bump, 1e-5) << "F = " << c.flash;

    // The pulse normally drops from 1 to 0 within a quarter pattern. The one at 34.5 takes twice
    // as long, so a quarter pattern later it is still 0.5, and the start of pattern 36 brings no
    // new pulse.
    const struct {
        float ta, pulse;
    } pulses[] = {{0.0f, 1.0f},   {0.125f, 0.5f}, {0.25f, 0.0f}, {0.9f, 0.0f},  {12.0625f, 0.75f},
                  {34.0f, 1.0f},  {34.3f, 0.0f},  {34.5f, 1.0f}, {34.75f, 0.5f}, {35.1f, 0.0f},
                  {36.0f, 0.0f}};
    for (const auto &c : pulses)
        EXPECT_NEAR(tankBarPulse(c.ta), c.pulse, 1e-5) << "ta = " << c.ta;
}

TEST(TankValues, FogColourDipsWithThePulseAndFades)
{
    // Red, green and blue take u to the first, second and third power, so a dip pulls blue down
    // hardest and leaves the fog redder. With u = 0.625 blue keeps 0.244 of its value. The fade
    // then scales all three alike, by 0.5 at 35.5.
    const struct {
        float ta, flash;
        float colour[3];
    } cases[] = {
        // Mid-pattern: the plain sky colour.
        {0.5f, 0.0f, {0.390625f, 0.4609375f, 0.5078125f}},
        // A = 0.5: u = 0.9375, one, two and three powers of it.
        {0.125f, 0.0f, {0.3662109f, 0.4051208f, 0.4184246f}},
        // A flash darkens by 0.75 F: u = 0.625.
        {28.5f, 0.5f, {0.2441406f, 0.1800537f, 0.1239777f}},
        // Fading out to black.
        {35.5f, 0.0f, {0.1953125f, 0.2304688f, 0.2539063f}},
        {36.5f, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto &c : cases) {
        float fog[4];
        tankFogColour(c.ta, c.flash, fog);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(fog[k], c.colour[k], 1e-5) << "ta = " << c.ta << ", component " << k;
        EXPECT_EQ(fog[3], 1.0f);
    }
}

TEST(SceneValues, MusicOffsetsReadTheirOwnBins)
{
    // Four different bin values make a mixed-up bin change the result. The first offset's x
    // matches 0.1 * 0.6 * ease(0.8) = 0.0542705 and its z 0.1 * 0.2 * ease(0.6) = 0.0130902, where
    // ease is the half cosine from 0 to 1.
    const float s[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    float a[3], b[3];
    sceneMusicOffsets(s, a, b);
    const float ea[3] = {0.0542705f, 0.04f, 0.0130902f}, eb[3] = {0.02f, 0.0392705f, 0.0723607f};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(a[k], ea[k], 1e-6) << k;
        EXPECT_NEAR(b[k], eb[k], 1e-6) << k;
    }
    sceneMusicOffsets(silence, a, b);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(a[k] + b[k], 0.0f);
}

// Reads three floats from v, so it also accepts the first three components of a longer array. The
// component name in the message tells which of the checks failed.
static void expectVec(const float *v, float x, float y, float z, const char *what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v[0], x, tolerance) << what << ".x";
    EXPECT_NEAR(v[1], y, tolerance) << what << ".y";
    EXPECT_NEAR(v[2], z, tolerance) << what << ".z";
}

TEST(TankValues, CamerasBeforeAnyAdjustment)
{
    // One call fills all eight cameras and the fog end, whichever camera is on screen. Camera Cn
    // sits at index n - 1, so c[5] is C6.
    Camera c[8];
    float fogEnd;
    tankViewCameras(12.0f, 0.0f, silence, c, &fogEnd);
    expectVec(c[0].eye, 3.0f, 0.2824429f, -4.8454915f, "C1 eye");
    expectVec(c[0].target, 1.0f, 1.0f, 1.0f, "C1 target");
    expectVec(c[5].eye, 0.0f, 2.0f, -3.0f, "C6 eye");
    expectVec(c[7].target, 1.0f, 2.5f, 6.0f, "C8 target");
    const float fovs[8] = {60, 80, 60, 80, 70, 60, 50, 70};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(c[i].fov, fovs[i]) << "C" << i + 1;
        EXPECT_EQ(c[i].near, 0.1f);
        EXPECT_EQ(c[i].far, 1024.0f);
        expectVec(c[i].up, 0.0f, 1.0f, 0.0f, "up");
        EXPECT_EQ(c[i].shift[0], 0.0f);
        EXPECT_EQ(c[i].shift[1], 0.0f);
    }
    // A fog end of 1 is the resting value; the adjustment windows tested further down pull it in
    // to 0.2.
    EXPECT_EQ(fogEnd, 1.0f);

    // C5 rolls through a full turn over [4, 8].
    tankViewCameras(6.0f, 0.0f, silence, c, &fogEnd);
    EXPECT_NEAR(c[4].roll, 180.0f, 1e-3);
    // Past 8 the roll stays at 360 instead of beginning another turn.
    tankViewCameras(9.0f, 0.0f, silence, c, &fogEnd);
    EXPECT_NEAR(c[4].roll, 360.0f, 1e-3);
}

TEST(TankValues, CameraMusicWeights)
{
    const float loud[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Camera quiet[8], c[8];
    float fogEnd;
    // Both calls use the same time, so the subtraction removes the cameras' own motion and leaves
    // the music's part.
    tankViewCameras(6.0f, 0.0f, silence, quiet, &fogEnd);
    tankViewCameras(6.0f, 0.0f, loud, c, &fogEnd);
    // With every bin at 1 both offsets are 0.1 on each axis, scaled by each camera's weight.
    const float weights[8] = {1.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0.5f, 0.5f, 0.0625f};
    for (int i = 0; i < 8; i++) {
        for (int k = 0; k < 3; k++) {
            // Eye and target shift by the same amount here, so the camera slides without turning.
            // C5 moves 0.1 * 0.25 = 0.025 per axis, and C8 just 0.00625.
            EXPECT_NEAR(c[i].eye[k] - quiet[i].eye[k], 0.1f * weights[i], 1e-5) << "C" << i + 1;
            EXPECT_NEAR(c[i].target[k] - quiet[i].target[k], 0.1f * weights[i], 1e-5) << "C" << i + 1;
        }
    }
}

TEST(TankValues, CameraAdjustmentsInTheirWindows)
{
    Camera c[8], base[8];
    float fogEnd;

    // The intro's barrel roll: q = ease(1.33 * 0.5).
    tankViewCameras(11.75f, 0.0f, silence, c, &fogEnd);
    // The half-cosine ease of 0.665 is (1 - cos(0.665 pi)) / 2 = 0.7477. It drives roll, field of
    // view and distance together: about 269 degrees, 67.5 degrees and z = -6.74, starting from
    // C6's resting 60 and -3.
    const float q = 0.7477293f;
    EXPECT_NEAR(c[5].roll, 360.0f * q, 1e-3);
    EXPECT_NEAR(c[5].fov, 60.0f + 10.0f * q, 1e-4);
    EXPECT_NEAR(c[5].eye[2], -3.0f - 5.0f * q, 1e-4);

    // Third eighth of a pattern: cameras jump up, fog closes in; not during a flash or after 34.25.
    tankViewCameras(14.3f, 0.0f, silence, c, &fogEnd);
    EXPECT_EQ(fogEnd, 0.2f);
    EXPECT_NEAR(c[5].eye[1], 4.0f * 2.0f + 10.0f, 1e-4);
    EXPECT_NEAR(c[5].target[2], 3.0f, 1e-4);
    tankViewCameras(14.3f, 0.2f, silence, c, &fogEnd);
    EXPECT_EQ(fogEnd, 1.0f);
    tankViewCameras(14.1f, 0.0f, silence, c, &fogEnd);
    EXPECT_EQ(fogEnd, 1.0f);

    // Every fifth quarter pattern the target swings along z: e = 2 ease(0.4), 8 e^2.
    tankViewCameras(14.1f, 0.0f, silence, c, &fogEnd);
    // 14.1 is 0.4 of the way through its quarter pattern. 2 ease(0.4) = 0.690983, and 8 times its
    // square is 3.81966, added to the resting target z of 1.
    EXPECT_NEAR(c[1].target[2], 1.0f + 3.8196601f, 1e-3);

    // The roll wobble spares C8; C6 gets 5 (0.5 sin(4 pi ta) + 0.75).
    tankViewCameras(12.125f, 0.0f, silence, c, &fogEnd);
    // At 12.125 the sine of 4 pi ta is at its peak of 1, which makes the roll 5 * 1.25 = 6.25
    // degrees.
    EXPECT_NEAR(c[5].roll, 5.0f * (0.5f + 0.75f), 1e-3);
    EXPECT_EQ(c[7].roll, 0.0f);

    // Toward the helicopters' flight line.
    tankViewCameras(28.72f, 0.0f, silence, c, &fogEnd);
    for (int i = 0; i < 8; i++) {
        // All eight cameras share one target and one field of view here, so a cut between them
        // keeps the same point in view. The x and y of -7 and 8 are those of the second
        // helicopter's path.
        expectVec(c[i].target, -7.0f, 8.0f, -9.42f, "look-up target", 1e-3f);
        EXPECT_EQ(c[i].fov, 50.0f);
    }
    tankViewCameras(30.43f, 0.0f, silence, c, &fogEnd);
    EXPECT_NE(c[5].target[0], -7.0f);

    // The end move at 35 on C6: x stays 0, y rises by 10, z pulls out by 35 %, and the roll.
    tankViewCameras(35.0f, 0.0f, silence, c, &fogEnd);
    // Relative to C6's resting eye (0, 2, -3) this is 2 + 10 = 12 in y and -3 * 1.35 = -4.05 in z.
    expectVec(c[5].eye, 0.0f, 12.0f, -4.05f, "C6 end eye");
    EXPECT_NEAR(c[5].roll, -17.4100652f, 1e-3);
    EXPECT_EQ(fogEnd, 1.0f);

    // Loud bin 2 leans the roll, but not C8's and not during a flash.
    const float loud2[4] = {0.0f, 0.0f, 0.95f, 0.0f};
    // The silent call at the same time carries any roll that does not come from the music, so only
    // the lean of -0.3 is left in the difference.
    tankViewCameras(20.03f, 0.0f, silence, base, &fogEnd);
    tankViewCameras(20.03f, 0.0f, loud2, c, &fogEnd);
    EXPECT_NEAR(c[0].roll - base[0].roll, -0.3f, 1e-3);
    EXPECT_NEAR(c[7].roll - base[7].roll, 0.0f, 1e-5);
}

TEST(TankValues, FlashShovesAndMirrorsOnAlternateFlashes)
{
    Camera c[8];
    float fogEnd;
    // trunc(26.3 / 2) = 13 is odd: the target swings right, the eye stays.
    tankViewCameras(26.3f, 0.4f, silence, c, &fogEnd);
    // The bump of flash 0.4 is 1 - 0.325^2 = 0.894375. It pushes the eye's x from 3 to 3 + 2 *
    // 0.894375 = 4.78875 and widens the view from 60 to 60 + 20 * 0.894375 = 77.8875.
    expectVec(c[0].eye, 4.78875f, 0.7197027f, -2.7977097f, "C1 eye");
    expectVec(c[0].target, 3.694375f, 2.1179688f, 2.78875f, "C1 target");
    EXPECT_NEAR(c[0].fov, 77.8875f, 1e-3);
    EXPECT_EQ(c[0].roll, 0.0f);
    // trunc(28.5 / 2) = 14 is even: the eye is mirrored and the target swings left.
    tankViewCameras(28.5f, 0.5f, silence, c, &fogEnd);
    // The bump of flash 0.5 is 0.80859375, so the pushed x is 3 + 2 * 0.80859375 = 4.6171875, and
    // the mirroring changes its sign.
    EXPECT_NEAR(c[0].eye[0], -4.6171875f, 1e-4);
    EXPECT_NEAR(c[0].target[0], 0.5585938f, 1e-4);
}

TEST(TankValues, LightCameraWidensForTheEnd)
{
    // The clip planes must enclose the scene as seen from the light. The origin is sqrt(4600),
    // about 67.8, from this eye and lies between 60 and 100; the helicopters' light is about 163
    // away, between 100 and 200.
    Camera l = tankLightCamera(20.0f);
    expectVec(l.eye, 10.0f, 60.0f, 30.0f, "eye");
    expectVec(l.target, 0.0f, 0.0f, 0.0f, "target");
    EXPECT_EQ(l.near, 60.0f);
    EXPECT_EQ(l.far, 100.0f);
    EXPECT_EQ(l.fov, 6.0f);
    EXPECT_EQ(tankLightCamera(34.0f).fov, 30.0f);
    Camera h = helicopterLightCamera();
    expectVec(h.eye, 10.0f, 160.0f, 30.0f, "helicopter light eye");
    EXPECT_EQ(h.near, 100.0f);
    EXPECT_EQ(h.far, 200.0f);
    EXPECT_EQ(h.fov, 16.0f);
}

TEST(TankValues, TrackAndBlastTimes)
{
    // In pattern 11 the track time eases out as 11 + 1 - (1 - d)^2, so d = 0.5 gives 11.75. From
    // 12 it is 1.5 ta, less half the flash bump: 39.45 - 0.4471875 = 39.0028. From 34 it runs at
    // half speed and stops at 34.5. The blast time shrinks to 0 before 12 and from 34.5 counts up
    // as ta - 34.5.
    const struct {
        float ta, flash, track, blast;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 1.5f},          {5.95f, 0.0f, 5.95f, 1.40625f}, {11.0f, 0.0f, 11.0f, 0.4048486f},
        {11.5f, 0.0f, 11.75f, 0.1917379f},       {11.95f, 0.0f, 11.9975f, 0.0f}, {12.0f, 0.0f, 18.0f, 0.0f},
        {20.0f, 0.0f, 30.0f, 0.0f},        {26.3f, 0.4f, 39.002812f, 0.0f}, {34.0f, 0.0f, 34.0f, 0.0f},
        {34.5f, 0.0f, 34.25f, 0.0f},       {35.0f, 0.0f, 34.5f, 0.5f},     {36.0f, 0.0f, 34.5f, 1.5f},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(tankTrackTime(c.ta, c.flash), c.track, 1e-4) << "ta = " << c.ta;
        EXPECT_NEAR(tankBlastTime(c.ta), c.blast, 1e-4) << "ta = " << c.ta;
    }
}

TEST(TankValues, FireStrengthAndGravity)
{
    // The burst falls as (1 - d)^4 after 34.5, so d = 0.5 gives 0.0625. The flash row sits at the
    // bump's peak of 1, where gravity vanishes and the size is 1 + 4 = 5. The burst adds three
    // times itself, 1 + 0.1875 at 35, and the end fade halves the size at 35.5.
    const struct {
        float ta, flash, burst, gravity, size;
    } cases[] = {
        {13.0f, 0.0f, 0.0f, 100.0f, 1.0f},
        {26.0f + 1.0f / 18, 1.0f / 9, 0.0f, 0.0f, 5.0f},
        {34.5f, 0.0f, 1.0f, 100.0f, 4.0f},
        {35.0f, 0.0f, 0.0625f, 99.0f, 1.1875f},
        {35.5f, 0.0f, 0.0f, 99.0f, 0.5f},
        {36.5f, 0.0f, 0.0f, 99.0f, 0.0f},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(tankBurst(c.ta), c.burst, 1e-5) << "ta = " << c.ta;
        EXPECT_NEAR(tankFireGravity(c.ta, c.flash), c.gravity, 1e-3) << "ta = " << c.ta;
        EXPECT_NEAR(tankFireSize(c.ta, c.flash), c.size, 1e-4) << "ta = " << c.ta;
    }
}

TEST(TankValues, HelicoptersCrossFrom21To34)
{
    EXPECT_FALSE(tankHelicoptersFly(20.99f));
    EXPECT_TRUE(tankHelicoptersFly(21.0f));
    EXPECT_TRUE(tankHelicoptersFly(33.99f));
    EXPECT_FALSE(tankHelicoptersFly(34.0f));
    float p[2][3];
    tankHelicopterPositions(21.0f, p);
    // The phase runs from 0 to 2, which takes z from -60 up to 180 before the helicopter starts
    // over.
    expectVec(p[0], -3.0f, 10.0f, 120.0f * std::fmod(0.41f * 20.3f, 2.0f) - 60.0f, "first");
    expectVec(p[1], -7.0f, 8.0f, 120.0f * std::fmod(0.325f * 19.8f, 2.0f) - 60.0f, "second");
    // Every 2 / 0.41 patterns the first one starts over at z = -60.
    tankHelicopterPositions(0.7f + 2.0f / 0.41f * 5.0f + 0.001f, p);
    EXPECT_NEAR(p[0][2], -60.0f, 0.1f);
}

TEST(TankValues, FlaresBurnInFlashesAndAtTheEnd)
{
    // The result tells whether flares burn. u starts at -1, a value none of the burning cases
    // expects, so an unwritten progress would show.
    float pos[TANK_FLARES][3], rot[TANK_FLARES], size[TANK_FLARES], col[TANK_FLARES][4], u = -1.0f;
    EXPECT_EQ(tankFlares(20.0f, 0.0f, pos, rot, size, col, &u), 0);
    EXPECT_EQ(tankFlares(34.5f, 0.0f, pos, rot, size, col, &u), 0);

    ASSERT_EQ(tankFlares(26.3f, 0.4f, pos, rot, size, col, &u), 1);
    EXPECT_NEAR(u, 0.4f, 1e-6);
    expectVec(pos[2], 0.0f, 2.9f, 4.75f, "flash flare");
    // The colour is (1, 0.75, 0.5) scaled by 1 - u = 0.6, so these flares dim as the flash goes
    // on.
    EXPECT_NEAR(col[1][0], 0.6f, 1e-6);
    EXPECT_NEAR(col[1][1], 0.45f, 1e-6);
    EXPECT_NEAR(col[1][2], 0.3f, 1e-6);
    EXPECT_EQ(col[1][3], 1.0f);
    // Rotation ta (0.2 (2 - i mod 4) + 0.3 i) turns: flare 4 has 0.2 * 2 + 1.2.
    EXPECT_NEAR(rot[4], 26.3f * 1.6f, 1e-3);
    EXPECT_NEAR(size[0], 0.9f, 1e-6);
    EXPECT_NEAR(size[1], 0.9f + 0.1f * std::sin(1.3974f), 1e-6);

    ASSERT_EQ(tankFlares(35.0f, 0.0f, pos, rot, size, col, &u), 1);
    EXPECT_NEAR(u, 0.5f, 1e-6);
    expectVec(pos[0], 0.0f, 0.0f, 0.0f, "end flare");
    EXPECT_EQ(col[0][0], 1.0f);
    // At 36 the flares still count as burning although their u has reached 0.
    ASSERT_EQ(tankFlares(36.0f, 0.0f, pos, rot, size, col, &u), 1);
    EXPECT_EQ(u, 0.0f);
}

TEST(SceneValues, SkyShowsVideoOnStrongBeats)
{
    const float strong[4] = {0.6f, 0.6f, 0.0f, 0.0f}; // ease(0.7) > 0.5
    const float weak[4] = {0.4f, 0.4f, 0.0f, 0.0f};   // ease(0.3) < 0.5
    // The video needs both the time window and the beat. The start at 12 is inclusive for both
    // skies, while 34.5 is already outside the tank's. In the flash rows half of ease(0.7), about
    // 0.397, falls below the 0.5 threshold.
    const struct {
        SceneSky sky;
        float ta, flash;
        const float *s;
        bool video;
    } cases[] = {
        {TANK_SKY, 12.0f, 0.0f, strong, true},        {TANK_SKY, 11.99f, 0.0f, strong, false},
        {TANK_SKY, 34.49f, 0.0f, strong, true},       {TANK_SKY, 34.5f, 0.0f, strong, false},
        {TANK_SKY, 20.0f, 0.0f, weak, false},
        // A flash dims the beat: (1 - 0.5) ease(0.7) < 0.5.
        {TANK_SKY, 28.5f, 0.5f, strong, false},
        // The helicopters' sky has no end.
        {HELICOPTER_SKY, 11.99f, 0.0f, strong, false}, {HELICOPTER_SKY, 12.0f, 0.0f, strong, true},
        {HELICOPTER_SKY, 34.5f, 0.0f, strong, true},   {HELICOPTER_SKY, 40.0f, 0.0f, strong, true},
        {HELICOPTER_SKY, 40.0f, 0.0f, weak, false},    {HELICOPTER_SKY, 28.5f, 0.5f, strong, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sceneSkyShowsVideo(c.sky, c.ta, c.flash, c.s), c.video)
            << (c.sky == TANK_SKY ? "tank" : "helicopters") << " at " << c.ta << ", F = " << c.flash;
}

// Replays the generator: the next n draws from a seed.
static void nextDraws(uint32_t seed, float *out, int n)
{
    // vortFrand steps this global seed, which the code under test shares, so it is put back after
    // looking ahead.
    uint32_t saved = vortRandSeed;
    vortRandSeed = seed;
    for (int i = 0; i < n; i++)
        out[i] = vortFrand();
    vortRandSeed = saved;
}

TEST(TankValues, EmittersTakeThreeDrawsEachInOrder)
{
    const uint32_t seed = 4242;
    // One value more than the 24 emitters consume: comparing it with the next draw after the call
    // catches a draw too many or too few.
    float u[SCENE_EMITTERS * 3 + 1];
    nextDraws(seed, u, SCENE_EMITTERS * 3 + 1);

    vortRandSeed = seed;
    float ta = 20.0f;
    TankFire fire = tankFireEmitters(ta, 0.0f);
    EXPECT_EQ(vortFrand(), u[SCENE_EMITTERS * 3]) << "not exactly 72 draws";
    EXPECT_NEAR(fire.windZ, -400.0f, 1e-3);
    for (int e = 0; e < SCENE_EMITTERS; e++) {
        EXPECT_EQ(fire.kinds[e], 1);
        EXPECT_EQ(fire.life[e], 1.0f);
    }
    const float(*pos)[3] = fire.positions;
    const float(*vel)[3] = fire.velocities;
    expectVec(pos[1], -1.6f, 0.5f + 0.45f * std::cos(2.3f), 2.8f * std::cos(3.325f * (float)M_PI) - 0.15f,
              "emitter 1");

    // Emitter 1 uses draws 3, 4 and 5 for x, y and z.
    float e1 = 1.0f;
    // b weighs random spread against the steady swing. It runs from 0.5 where the ease is 0 to 3.5
    // where it is 1; above 1 the factor 1 - b turns negative and the swing reverses.
    float b = 3.0f * vortEase(13.0f * std::sin(4.0f * ta + 1.64f) - 4.0f) + 0.5f;
    float vx = 10.0f * std::sin(0.34f + ta), vy = 30.0f * (0.5f + 0.5f * std::sin(3.7f + ta)) + 4.0f;
    float vz = 10.0f * std::cos(0.63f * e1 + ta);
    // Each 0.5 - u centres its draw on zero. The formula uses the returned position, which the
    // check above has already pinned, so a failure here points at the velocity or the draw order.
    expectVec(vel[1], 5.0f * pos[1][0] + (1 - b) * vx + 8.0f * b * (0.5f - u[3]), (1 - b) * vy + 4.0f * b * (0.5f - u[4]),
              20.0f * (pos[1][1] - 0.5f) + (1 - b) * vz + 7.0f * b * (0.5f - u[5]), "emitter 1 velocity");
}

TEST(TankValues, EmittersDuringAFlashLaunchSmoke)
{
    vortRandSeed = 7;
    TankFire fire = tankFireEmitters(26.3f, 0.4f);
    // Fl = 0.894375: wind 600 sin(pi Fl) - 400.
    EXPECT_NEAR(fire.windZ, 600.0f * std::sin((float)M_PI * 0.894375f) - 400.0f, 1e-2);
    for (int e = 0; e < SCENE_EMITTERS; e++) {
        EXPECT_EQ(fire.kinds[e], 2);
        // The emitters all sit on one point that flies an arc from the flash flare's place, with 1
        // - F = 0.6 as the flight time. That gives y = 2.9 + 48 - 14.4 = 36.5 and z = 4.75 + 144 =
        // 148.75.
        expectVec(fire.positions[e], 0.0f, 2.9f + 80.0f * 0.6f - 40.0f * 0.36f, 4.75f + 240.0f * 0.6f, "flash emitter");
    }
}

TEST(TankValues, BlastPushesTheFireUpAndTheWindTurns)
{
    // At 35: S = 34.5, so z = 0 and the wind is 0; V = 1/16 strengthens every launch.
    vortRandSeed = 7;
    // S is the track time from the table in TrackAndBlastTimes, and the wind is -400 z, so it dies
    // away as the tracks come to rest.
    EXPECT_NEAR(tankFireEmitters(35.0f, 0.0f).windZ, 0.0f, 1e-3);
    // At 36: S = 34.5 still, z = 0; at 34.5, S = 34.25, z = 0.5, wind -200.
    EXPECT_NEAR(tankFireEmitters(34.5f, 0.0f).windZ, -200.0f, 1e-3);
}

TEST(HelicopterValues, ChaseCamerasWithAndWithoutMusic)
{
    Camera c[3];
    // At 0.5 the pulses are 0 and sin(4 pi ta) = 0, so g = 2.
    helicopterChaseCameras(0.5f, 0.0f, silence, c);
    expectVec(c[1].eye, 10.0f * std::sin(0.1241f), -15.0f, 0.0f, "D2 eye");
    expectVec(c[0].target, 0.0f, 1.0f, 13.0f * std::cos(2.65f), "D1 target");
    EXPECT_EQ(c[0].roll, 15.0f);
    EXPECT_EQ(c[2].roll, -15.0f);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(c[i].fov, 60.0f);
        EXPECT_EQ(c[i].far, 1024.0f);
    }
    const float loud[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Camera m[3];
    helicopterChaseCameras(0.5f, 0.0f, loud, m);
    for (int k = 0; k < 3; k++) {
        // With every bin at 1 the plain offset is 0.1 per axis, and g = 2 doubles it.
        EXPECT_NEAR(m[2].eye[k] - c[2].eye[k], 0.2f, 1e-5);
        EXPECT_NEAR(m[2].target[k] - c[2].target[k], 0.2f, 1e-5);
    }
    // At 2.3, pulse(3.5832 ta) = pulse(8.24) is 1 and pulse(9.4128 ta) = pulse(21.65) is 0; at 3
    // both are 1.
    helicopterChaseCameras(2.3f, 0.0f, silence, c);
    EXPECT_NEAR(c[0].fov, 60.0f - 15.0f, 1e-4);
    helicopterChaseCameras(3.0f, 0.0f, silence, c);
    EXPECT_NEAR(c[2].fov, 60.0f - 20.0f, 1e-4);
    // Loud bin 2 leans the roll after 14, not during a flash.
    const float loud2[4] = {0.0f, 0.0f, 0.95f, 0.0f};
    helicopterChaseCameras(20.0f, 0.0f, loud2, m);
    helicopterChaseCameras(20.0f, 0.0f, silence, c);
    EXPECT_NEAR(m[1].roll - c[1].roll, -0.3f, 1e-5);
    helicopterChaseCameras(20.0f, 0.5f, loud2, m);
    // The flash removes the whole roll, not just the lean, so this compares with 0 and not with a
    // silent camera.
    EXPECT_EQ(m[1].roll, 0.0f);
}

TEST(HelicopterValues, SmokeJumpsToAHelicopterOrWalksBack)
{
    // Zeroed arrays let the last loop see whether the call wrote to an emitter other than the
    // first.
    int kinds[SCENE_EMITTERS] = {};
    float life[SCENE_EMITTERS] = {}, pos[SCENE_EMITTERS][3] = {}, vel[SCENE_EMITTERS][3] = {};
    const float ta = 25.0f;
    float heli[3][3];
    helicopterPositions(ta, heli);

    // Search fixed seeds for each outcome of the picks: the first pick lands, the third, or none.
    int seen[4] = {0, 0, 0, 0};
    for (uint32_t k = 1; k < 200; k++) {
        // The product wraps modulo 2^32. The multiplier is odd, so the seeds are all different,
        // and they are the same on each run.
        const uint32_t seed = k * 2654435761u;
        // Nine draws cover the longest case: three for the picks, three for the jitter and three
        // for the velocity.
        float u[9];
        nextDraws(seed, u, 9);
        // Draw i lands when it selects helicopter i, and the picking stops there. With u = 0.5,
        // 0.4 the first gives 1 instead of 0 and misses, the second gives 1 and lands: pick is 1
        // and used is 2. If all three miss, pick is -1 and used is 3.
        int pick = (int)(3 * u[0]) % 3 == 0 ? 0 : (int)(3 * u[1]) % 3 == 1 ? 1 : (int)(3 * u[2]) % 3 == 2 ? 2 : -1;
        int used = pick < 0 ? 3 : pick + 1;
        const float start[3] = {4.0f, 5.0f, 6.0f};
        for (int k = 0; k < 3; k++)
            pos[0][k] = start[k];
        vortRandSeed = seed;
        helicopterSmokeEmitter(ta, kinds, life, pos, vel);
        // After three misses the smoke goes on from its own previous position, so the array passed
        // in is input as well as output.
        const float *from = pick < 0 ? start : heli[pick];
        expectVec(pos[0], from[0] + 0.5f - u[used], from[1] + 1.5f * u[used + 1],
                  from[2] + 2.0f * (0.5f - u[used + 2]) - 2.0f, "smoke emitter");
        if (pick < 0) {
            // With draws between 0 and 1, 2 (0.5 - u) - 2 lies between -3 and -1: smoke that found
            // no helicopter steps backwards along z.
            EXPECT_LE(pos[0][2] - start[2], -1.0f + 1e-5);
            EXPECT_GE(pos[0][2] - start[2], -3.01f);
        }
        EXPECT_EQ(kinds[0], 2);
        EXPECT_EQ(life[0], 1.0f);
        // The velocity's three draws follow the jitter's.
        float b = 3.0f * vortEase(13.0f * std::sin(4.0f * ta) - 4.0f) + 0.5f;
        float vx = 10.0f * std::sin(ta), vy = 30.0f * (0.5f + 0.5f * std::sin(ta)) + 4.0f, vz = 10.0f * std::cos(ta);
        expectVec(vel[0], (1 - b) * vx + 8 * b * (0.5f - u[used + 3]) + 5 * pos[0][0], (1 - b) * vy + 4 * b * (0.5f - u[used + 4]),
                  20 * (pos[0][1] - 0.5f) + (1 - b) * vz + 7 * b * (0.5f - u[used + 5]), "smoke velocity");
        // Index 0 counts the misses and 1 to 3 the helicopters. The check after the loop makes
        // sure that no branch passed merely because it never ran.
        seen[pick + 1]++;
    }
    for (int k = 0; k < 4; k++)
        EXPECT_GT(seen[k], 0) << "outcome " << k - 1 << " never drawn";
    // The other 23 emitters stay silent.
    for (int e = 1; e < SCENE_EMITTERS; e++) {
        EXPECT_EQ(kinds[e], 0);
        EXPECT_EQ(life[e], 0.0f);
    }
}
