// The fire and smoke system: every particle of the program in one static record, spawned from the
// caller's emitters and stepped by music time. Relies on the shared generator and ease and the
// sprite particle renderer; the show sets its time step and sprite sheet.
#include "particles/fire.h"

#include "app/frame_stages.h"
#include "app/scratch.h"
#include "particles/particles.h"
#include "render/numeric.h"
#include "render/picture_scale.h"
#include "render/render_state.h"
#include "render/render_target.h"

#include <GL/gl.h>
#include <cstring>

float showTimeStep = 0.0f;
SpriteSheet *particleSheet = nullptr;
bool vortFireFullDetail = false;

static FireState fire;

FireState &vortFireTestState()
{
    return fire;
}

// What the renderer reads besides the outputs: positions and rotations laid out as its arrays.
static float drawPositions[VORT_FIRE_PARTICLES * 3];
static float drawRotations[VORT_FIRE_PARTICLES];
static bool filled = false;

// Particle flags of the fire: sort back to front, rotate, keep particles behind the eye, and the
// bit the renderer ignores.
constexpr int FIRE_PARTICLE_FLAGS =
    VORT_PARTICLE_SORT | VORT_PARTICLE_ROTATE | VORT_PARTICLE_KEEPALL | VORT_PARTICLE_IGNORED;
static_assert(FIRE_PARTICLE_FLAGS == 0x3A, "the fire's particle flags");
constexpr float FIRE_SIZE_SCALE = 0.09375f;
constexpr float FIRE_COLOUR_SCALE = 0.2f;

void vortSpawnFireParticle(int i, bool initial, const FireEmitters &emitters)
{
    FireParticle &p = fire.particles[i];
    const int e = i / VORT_FIRE_PER_EMITTER;
    const int emitterKind = emitters.kinds[e];
    const float *origin = emitters.positions + 3 * e;
    const float *launch = emitters.velocities + 3 * e;

    p.life = initial ? vortFrand() : 1.0f - emitters.lifeOffsets[e];
    p.rate = 1.0f + 2.0f * vortFrand();
    const float jitter[3] = {0.01f, -0.01f, 0.01f};
    for (int k = 0; k < 3; k++)
        p.position[k] = origin[k] + jitter[k] * vortFrand();
    p.weight = 0.875f + 0.125f * vortFrand();
    p.drag = 0.75f + 0.25f * vortFrand();
    p.rotation = vortFrand();
    fire.sizes[i] = 0.0f;
    memset(fire.colours + 3 * i, 0, sizeof(float) * 3);

    if (p.weight > 0.95f || emitterKind == VORT_EMIT_BURSTS || emitterKind == VORT_EMIT_SMOKE) {
        p.kind = VORT_FIRE_SMOKE;
        p.weight *= (i % 4 == 0) ? -0.375f : -0.125f;
        const float speed = initial ? 1.5f : 0.25f;
        for (int k = 0; k < 3; k++)
            p.velocity[k] = launch[k] * speed;
        p.rate *= 4.0f;
        if (emitterKind == VORT_EMIT_BURSTS) {
            p.kind = VORT_FIRE_BURST;
            p.rate *= 6.0f;
            for (float &v : p.velocity)
                v *= 5.0f - 2.0f * vortFrand();
        }
    } else {
        p.kind = VORT_FIRE_FLAME;
        memcpy(p.velocity, launch, sizeof p.velocity);
        p.drag *= 1.2f;
    }
    if (i % 2 == 0)
        p.drag *= 0.75f;
}

// Launch motion and gravity; flames and bursts stop on the ground, where they brake in x, slide
// toward -z and feel a tenth of the wind (wind is scaled in place).
static void move(FireParticle &p, float dt, float gravity, float wind[3])
{
    const bool smoke = p.kind == VORT_FIRE_SMOKE;
    const float h = smoke ? dt * 0.5f : dt;
    const float m = smoke ? 0.5f + 0.5f * (1.0f - p.drag) : 0.25f + 0.75f * (1.0f - p.drag);
    const float x0 = p.position[0];
    p.position[0] += m * p.velocity[0] * h;
    p.position[1] += (m * p.velocity[1] - gravity * p.weight * p.life) * h;
    p.position[2] += m * p.velocity[2] * h;
    if (smoke || p.position[1] > VORT_FIRE_GROUND)
        return;
    p.position[1] = VORT_FIRE_GROUND;
    p.velocity[0] *= 1.0f - vortClamp01(0.25f * dt / (p.position[0] - x0 + 0.001f));
    p.velocity[2] = -80.0f;
    for (int k = 0; k < 3; k++)
        wind[k] *= 0.1f;
}

// Size, colour and sprite row of a flame of life L and base size s.
static void shadeFlame(int i, const FireParticle &p, float L, float s, float *colour)
{
    float col[3] = {1.0f - 0.4f * L * L, 0.1f + 0.4f * p.drag * vortClamp01(1.0f - 2.0f * L),
                    0.125f - 0.075f * vortClamp01(3.0f * L * L)};
    if (p.weight > 0.9f) {
        col[0] = 2.5f * col[0] * (1.0f - 0.75f * vortEase(5.0f * L)) + 0.15f;
        col[1] = 1.5f * col[1] * (1.0f - 0.75f * vortEase(10.0f * L)) + 0.1f;
        col[2] = 0.5f * col[2] * (1.0f - 0.75f * vortEase(12.0f * L)) + 0.05f;
    }
    s *= 0.175f + 0.175f * (1.0f - L);
    int row = 4 + i % 4;
    if (i % 3 == 0) {
        static const float DARKER[3] = {0.75f, 0.65f, 0.55f};
        row = 3 + i % 4;
        for (int k = 0; k < 3; k++)
            col[k] *= DARKER[k];
        s *= 1.25f;
    }
    static const float TINT[3] = {0.252f, 0.245f, 0.235f};
    for (int k = 0; k < 3; k++)
        colour[k] = col[k] * TINT[k];
    fire.rows[i] = row;
    fire.sizes[i] = s * 2.0f;
}

// Size, grey and sprite row of smoke or a burst of life L and base size s.
static void shadeSmoke(int i, float L, float s, float *colour)
{
    float grey = 0.1f + 0.1f * s;
    if (i % 24 == 0)
        s *= 1.0f + 3.0f * L;
    s *= 4.0f;
    if (i % 3 == 0)
        grey *= 0.5f;
    for (int k = 0; k < 3; k++)
        colour[k] = grey + L;
    fire.rows[i] = i % 4;
    fire.sizes[i] = s + 2.0f * L * vortClamp01(9.0f - 10.0f * L);
}

void vortStepFireParticle(int i, float dt, float gravity, const float windIn[3])
{
    FireParticle &p = fire.particles[i];
    if (p.kind == VORT_FIRE_BURST)
        dt *= 2.0f;
    float wind[3] = {windIn[0], windIn[1], windIn[2]};
    move(p, dt, gravity, wind);

    p.life += p.rate * dt * (1.4f - 0.5f * vortClamp01(p.drag));
    const float L = p.life;
    fire.fades[i] = L;

    const float push = p.kind == VORT_FIRE_FLAME ? dt * L * p.weight * vortClamp01(1.0f - p.drag) : dt * L * (1.0f - p.drag);
    for (int k = 0; k < 3; k++)
        p.position[k] += wind[k] * push;

    float *colour = fire.colours + 3 * i;
    if (p.kind == VORT_FIRE_FLAME) {
        shadeFlame(i, p, L, p.drag * vortClamp01(9.0f - 10.0f * L), colour);
    } else {
        float s = p.kind == VORT_FIRE_BURST ? 2.0f * p.drag * vortEase(9.0f - 10.0f * L) * vortEase(4.0f * L - 0.1f)
                                            : p.drag * vortClamp01(9.0f - 10.0f * L);
        shadeSmoke(i, L, s, colour);
    }
}

bool vortFireThinned()
{
    return vortFastDrawing && !vortFireFullDetail && vortPictureScale < VORT_FIRE_THIN_SCALE;
}

// What the renderer is handed: one array of each per particle drawn.
struct FireDraw {
    float *positions, *rotations, *sizes, *colours, *fades;
    int *rows;
    int count;
};

// The whole system as the step left it.
static FireDraw fullDraw()
{
    return FireDraw{drawPositions, drawRotations, fire.sizes, fire.colours, fire.fades, fire.rows, VORT_FIRE_PARTICLES};
}

// Every other run of VORT_FIRE_THIN_RUN particles copied out of full, into scratch memory the
// caller releases.
static FireDraw thinnedDraw(const FireDraw &full)
{
    const int most = VORT_FIRE_PARTICLES / 2 + VORT_FIRE_THIN_RUN;
    auto floats = [](int n) { return (float *)vortTempAlloc(sizeof(float) * n); };
    FireDraw thin = {floats(3 * most), floats(most), floats(most), floats(3 * most), floats(most),
                     (int *)vortTempAlloc(sizeof(int) * most), 0};
    for (int i = 0; i < full.count; i++) {
        if ((i / VORT_FIRE_THIN_RUN) % 2)
            continue;
        const int n = thin.count++;
        memcpy(thin.positions + 3 * n, full.positions + 3 * i, sizeof(float) * 3);
        memcpy(thin.colours + 3 * n, full.colours + 3 * i, sizeof(float) * 3);
        thin.rotations[n] = full.rotations[i];
        thin.sizes[n] = full.sizes[i];
        thin.fades[n] = full.fades[i];
        thin.rows[n] = full.rows[i];
    }
    return thin;
}

// The system's sprites, in full or thinned as vortFireThinned says.
static void drawSystem(const Camera &camera, float sizeScale)
{
    void *mark = vortTempAlloc(0);
    const bool thinned = vortFireThinned();
    const FireDraw draw = thinned ? thinnedDraw(fullDraw()) : fullDraw();
    auto entry = thinned ? vortDrawCoarseSprites : vortDrawSpriteParticles;
    entry(particleSheet, draw.positions, nullptr, draw.rotations, draw.sizes, draw.colours, draw.count, &camera,
          draw.fades, draw.rows, FIRE_SIZE_SCALE * sizeScale, FIRE_COLOUR_SCALE, FIRE_PARTICLE_FLAGS,
          VORT_ALPHA | VORT_NOZWRITE);
    vortTempFree(mark);
}

void vortDrawFire(float, float gravity, const int *kinds, const float *lifeOffsets, const float *positions,
                  const float *velocities, float windX, float windY, float windZ, float sizeScale, float timeScale,
                  float, Camera camera)
{
    const FireEmitters emitters = {kinds, lifeOffsets, positions, velocities};
    if (!filled) {
        for (int i = 0; i < VORT_FIRE_PARTICLES; i++)
            vortSpawnFireParticle(i, true, emitters);
        filled = true;
    }
    const float dt = timeScale * showTimeStep;
    const float wind[3] = {windX, windY, windZ};
    // What the scene has drawn so far goes to the renderer now, so that its threads fill it while
    // this one steps, sorts and batches the fire.
    glFlush();
    VortStage around = vortEnterStage(VORT_STAGE_FIRE);
    for (int i = 0; i < VORT_FIRE_PARTICLES; i++) {
        FireParticle &p = fire.particles[i];
        fire.rows[i] = 0;
        if (p.life >= 1.0f || p.life < 0.0f)
            vortSpawnFireParticle(i, false, emitters);
        else
            vortStepFireParticle(i, dt, gravity, wind);
        memcpy(drawPositions + 3 * i, p.position, sizeof p.position);
        drawRotations[i] = p.rotation;
    }
    vortEnterStage(around);

    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    drawSystem(camera, sizeScale);
    glEnable(GL_FOG);
    glEnable(GL_LIGHTING);
}
