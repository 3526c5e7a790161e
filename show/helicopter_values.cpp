// The helicopter scene's per-call values: when it shows, its light, chase cameras, flight paths
// and smoke emitter. Relies on the scenes' shared values, the cue sheet and the numeric helpers.
#include "show/helicopter_values.h"

#include "render/numeric.h"
#include "show/cues.h"

#include <cmath>

// Turns a music position in patterns into what the helicopter scene draws with: a light, three
// cameras and the choice among them, three flight positions, and a test for being on screen. The
// smoke emitter alone builds on earlier calls: it moves the position its caller kept, unless a
// random pick restarts it at a helicopter, placed by the same function the drawing uses.
Camera helicopterLightCamera()
{
    static const float eye[3] = {10.0f, 160.0f, 30.0f}, origin[3] = {0.0f, 0.0f, 0.0f};
    return sceneCamera(eye, origin, 100.0f, 200.0f, 16.0f, 0.0f);
}

void helicopterChaseCameras(float ta, float flash, const float *s, Camera cameras[3])
{
    // Added to both eye and target z of the first camera, so the two stay 20 apart along z.
    float sway = 13.0f * std::cos(5.3f * ta);
    // Rows follow the ChaseCamera order. The second eye flies from z 100 to -100 and jumps back at
    // whole ta, which never falls inside a D2 shot: whole numbers leave 0, 0.25 or 0.5 modulo
    // 0.75.
    const struct {
        float eye[3], target[3], roll;
    } table[3] = {
        {{10.0f * std::sin(1.05321f * ta), 15.0f * std::sin(1.53281f * ta), sway + 20.0f}, {0.0f, 1.0f, sway}, 15.0f},
        {{10.0f * std::sin(0.2482f * ta), -15.0f, 100.0f - 200.0f * std::fmod(ta, 1.0f)}, {0.0f, 1.0f, 0.0f}, 0.0f},
        {{30.0f, 3.0f * std::sin(2.0f * ta) + 4.0f, 13.0f * std::cos(1.3f * ta) - 8.0f},
         {0.0f, 3.0f * std::sin(2.0f * ta) - 8.0f, 3.0f},
         -15.0f},
    };
    float a[3], b[3];
    sceneMusicOffsets(s, a, b);
    // Swings between 1 and 3 twice a pattern, so the music offsets never vanish through g.
    float g = std::sin(4.0f * VORT_PI * ta) + 2.0f;
    float zoom = 15.0f * vortPulse16(3.5832f * ta) + 5.0f * vortPulse16(9.4128f * ta);
    for (int i = 0; i < 3; i++) {
        Camera *c = &cameras[i];
        *c = sceneCamera(table[i].eye, table[i].target, 0.1f, 1024.0f, 60.0f, table[i].roll);
        sceneAdd3(c->eye, g, b);
        sceneAdd3(c->target, g, a);
        if (ta > 14.0f && s[2] > 0.65f && flash <= 0.0f)
            c->roll -= s[2] - 0.65f;
        c->fov -= zoom;
    }
}

ChaseCamera helicopterCameraChoice(float ta)
{
    float x = std::fmod(ta, 0.75f);
    if (x < 0.25f)
        return CHASE_D2;
    if (x < 0.5f)
        return CHASE_D3;
    return CHASE_D1;
}

void helicopterPositions(float ta, float positions[3][3])
{
    sceneSet3(positions[0], 0.0f, 5.0f * (vortEase(std::sin(2.3f * ta)) - 0.3f * std::sin(1.7f * ta)), 10.0f);
    sceneSet3(positions[1], 13.0f + 3.0f * std::sin(1.5f * ta), 3.9f * std::cos(1.9f * ta), -5.0f);
    sceneSet3(positions[2], -13.0f - 3.0f * std::cos(1.4f * ta), 4.9f * std::sin(2.3f * ta), -5.0f);
}

// Up to three draws: helicopter 0, 1 or 2, or -1 when every pick fails.
static int pickHelicopter()
{
    for (int k = 0; k < 3; k++) {
        // Each try draws anew, so one to three numbers are used; the modulo keeps a draw of
        // exactly 1 in range.
        if ((int)(3.0f * vortFrand()) % 3 == k)
            return k;
    }
    return -1;
}

void helicopterSmokeEmitter(float ta, int kinds[SCENE_EMITTERS], float life[SCENE_EMITTERS],
                            float positions[SCENE_EMITTERS][3], float velocities[SCENE_EMITTERS][3])
{
    float *pos = positions[0], *vel = velocities[0];
    life[0] = 1.0f;
    int pick = pickHelicopter();
    if (pick >= 0) {
        float helicopters[3][3];
        helicopterPositions(ta, helicopters);
        sceneSet3(pos, helicopters[pick][0], helicopters[pick][1], helicopters[pick][2]);
    }
    // After a failed pick these steps add up from call to call: y never falls and z drifts back by
    // about 2.
    pos[0] += 0.5f - vortFrand();
    pos[1] += 1.5f * vortFrand();
    pos[2] += 2.0f * (0.5f - vortFrand()) - 2.0f;
    sceneSet3(vel, 10.0f * std::sin(ta), 30.0f * (0.5f + 0.5f * std::sin(ta)) + 4.0f, 10.0f * std::cos(ta));
    kinds[0] = 2;
    float b = 3.0f * vortEase(13.0f * std::sin(4.0f * ta) - 4.0f) + 0.5f;
    // Separate statements fix the order of the draws.
    float r1 = vortFrand();
    float r2 = vortFrand();
    float r3 = vortFrand();
    // Once b exceeds 1, the base velocity's share turns negative: b = 1.5 gives -0.5.
    float x = (1.0f - b) * vel[0] + 8.0f * b * (0.5f - r1) + 5.0f * pos[0];
    float y = (1.0f - b) * vel[1] + 4.0f * b * (0.5f - r2);
    float z = 20.0f * (pos[1] - 0.5f) + (1.0f - b) * vel[2] + 7.0f * b * (0.5f - r3);
    sceneSet3(vel, x, y, z);
}

bool helicopterSceneShowsAt(float t)
{
    bool cut = fmodf(t, 0.5f) < 0.125f || fmodf(t, 1.0f) >= 0.75f;
    // The cut still applies within a window: 25 to 25.5 shows only up to 25.125.
    bool window = (t >= 23.0f && t < 24.0f) || (t >= 25.0f && t < 25.5f) || (t >= 27.0f && t < CUE_PULL_BACK);
    return window && cut;
}
