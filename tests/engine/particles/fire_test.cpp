// The fire and smoke system: spawn and step on single particles, whole calls (first fill, silent
// emitters, backward and frozen time, the draw it hands the renderer, the thinned drawing below
// half scale) and one emitter burning for two seconds of music in front of a fixed camera. The
// system fills itself once per process, so the first-call test comes first.
#include "app/errors.h"
#include "particles/fire.h"
#include "host/startup.h"
#include "render/caps.h"
#include "render/numeric.h"
#include "render/picture_scale.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "tests/engine/particles/draw_recorder.h"
#include "tests/support/gl_context.h"
#include "texture/image_loading.h"
#include "programs/common/png_writer.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// 24 emitters; emitter e sits at x = 3e so that its particles are told apart by position.
struct Emitters {
    // One entry per emitter; positions and velocities hold three floats each, x, y, z, one emitter
    // after the other.
    int kinds[VORT_FIRE_EMITTERS];
    float life[VORT_FIRE_EMITTERS];
    float positions[3 * VORT_FIRE_EMITTERS];
    float velocities[3 * VORT_FIRE_EMITTERS];

    // All emitters share the kind and life offset given; tests then overwrite single entries.
    // Emitter 3, for instance, stands at (9, 0.5, -0.3) with velocity (4, 17, -2), so a value
    // taken from the wrong emitter shows up.
    Emitters(int kind, float lifeOffset)
    {
        for (int e = 0; e < VORT_FIRE_EMITTERS; e++) {
            kinds[e] = kind;
            life[e] = lifeOffset;
            const float p[3] = {3.0f * e, 0.5f, -0.1f * e};
            const float v[3] = {1.0f + e, 20.0f - e, -2.0f};
            for (int k = 0; k < 3; k++) {
                positions[3 * e + k] = p[k];
                velocities[3 * e + k] = v[k];
            }
        }
    }
    // The view points into this object's arrays, so the object has to outlive it.
    FireEmitters view() const { return FireEmitters{kinds, life, positions, velocities}; }
};

const Camera CAMERA = {{30, 1, 12}, {30, 0.5f, 0}, {0, 1, 0}, {0, 0, 0}, 0.1f, 100.0f, 60.0f, 0.0f};

// Kept at file scope because particleSheet goes on pointing at it after openFireContext has
// returned.
SpriteSheet whiteSheet;

void openFireContext()
{
    // A fatal exit in the middle of a test must not pass for success.
    vortFatalStatus = 3;
    openTestContext(512, 288);
    // Every particle is followed into the draws, on the picture or not: the fast path would leave
    // out those that reach no pixel.
    vortSetDrawingPath(0);
    // Set again on each call, so a sheet that an earlier test left in particleSheet is replaced.
    whiteSheet = SpriteSheet{vortWhiteTexture, 8, 8};
    particleSheet = &whiteSheet;
}

void drawFire(const Emitters &emitters, float timeStep, float sizeScale = 1.0f)
{
    // The time step reaches the fire system through this global and not through an argument, so it
    // has to be set before the call.
    showTimeStep = timeStep;
    vortDrawFire(0.0f, 100.0f, emitters.kinds, emitters.life, emitters.positions, emitters.velocities, 0.0f, 0.0f,
                 -50.0f, sizeScale, 1.0f, 1.0f, CAMERA);
}

// The generator state that a number of draws from the seed leads to. The live generator is put
// back afterwards, so the question itself costs no draws.
uint32_t advanced(uint32_t seed, int draws)
{
    uint32_t saved = vortRandSeed;
    vortRandSeed = seed;
    for (int k = 0; k < draws; k++)
        vortRand();
    uint32_t result = vortRandSeed;
    vortRandSeed = saved;
    return result;
}

// The values vortFrand gives from the seed, in order, with the live generator put back. Tests
// replay a spawn with it: element n is what the spawn's draw n must have returned.
std::vector<float> drawsFrom(uint32_t seed, int count)
{
    uint32_t saved = vortRandSeed;
    vortRandSeed = seed;
    std::vector<float> u(count);
    for (float &x : u)
        x = vortFrand();
    vortRandSeed = saved;
    return u;
}

// A seed whose weight draw (index at) is above or at most 0.6: a burning emitter makes smoke or a
// flame.
uint32_t seedWithWeightDraw(int at, bool heavy)
{
    // The search has no upper bound and ends at the first seed that fits.
    for (uint32_t seed = 1;; seed++) {
        float u = drawsFrom(seed, at + 1)[at];
        // Draws within 0.01 of the threshold are passed over, so rounding cannot tip the choice:
        // 0.605 serves neither case, 0.62 serves as heavy and 0.55 as light.
        if ((u > 0.6f) == heavy && fabsf(u - 0.6f) > 0.01f)
            return seed;
    }
}

} // namespace

TEST(FireCall, FirstCallFillsStepsAndDrawsEveryParticle)
{
    openFireContext();
    Emitters emitters(1, 1.0f);
    // Both are switched off beforehand so that finding them on after the call shows that the call
    // itself enabled them.
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    vortRandSeed = 99;
    DrawRecorder recorder;
    drawFire(emitters, 0.0f, 2.0f);
    // Everything kept and sorted, in draws of at most 1024.
    EXPECT_EQ(recorder.quadCount(), VORT_FIRE_PARTICLES);
    // 24000 particles at 1024 a draw fill 23 draws, and the remaining 448 make the 24th.
    EXPECT_EQ(recorder.draws().size(), 24u);
    const RecordedDraw &draw = recorder.draws()[0];
    EXPECT_TRUE(draw.blend);
    EXPECT_TRUE(draw.alphaTest);
    EXPECT_FALSE(draw.depthMask);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    // The call leaves both enabled, so they are switched off again here.
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);

    // Filled at random lives and stepped by nothing: each fade is its life, and every stepped
    // particle has its size and colour.
    int stepped = 0;
    for (int i = 0; i < VORT_FIRE_PARTICLES; i++) {
        const FireParticle &p = vortFireTestState().particles[i];
        // Particles at life 1 or more are left out of the checks; the count after the loop allows
        // fewer than ten of them.
        if (p.life >= 1.0f)
            continue;
        stepped++;
        ASSERT_GE(p.life, 0.0f);
        ASSERT_EQ(vortFireTestState().fades[i], p.life);
        // All emitters are of kind 1 here, which gives flames and smoke but no bursts.
        ASSERT_TRUE(p.kind == VORT_FIRE_FLAME || p.kind == VORT_FIRE_SMOKE) << i;
    }
    EXPECT_GT(stepped, VORT_FIRE_PARTICLES - 10);

    // A few particles found by their centre in the draws: half-diagonal 0.09375 x size scale x
    // size, colour 0.2 x colour, alpha the cross-fade of their fade.
    for (int i : {1, 4242, 23999}) {
        SCOPED_TRACE(i);
        const float *P = vortFireTestState().particles[i].position;
        const RecordedDraw *found = nullptr;
        int foundQuad = -1;
        for (const RecordedDraw &d : recorder.draws())
            for (int q = 0; q < d.count / 4 && !found; q++) {
                // A quad takes 12 position floats, four corners of three, so quad q starts at
                // float 12q. Its colours start at 16q, four corners of four.
                const float *v = d.vertices.data() + 12 * q;
                float c[3];
                for (int k = 0; k < 3; k++)
                    c[k] = (v[k] + v[3 + k] + v[6 + k] + v[9 + k]) / 4.0f;
                // The sprite is centred on its particle, so the mean of the four corners is the
                // particle's position. The sort has shuffled the quads, and position is what links
                // a quad to its index.
                if (fabsf(c[0] - P[0]) + fabsf(c[1] - P[1]) + fabsf(c[2] - P[2]) < 1e-5f) {
                    found = &d;
                    foundQuad = q;
                }
            }
        ASSERT_NE(found, nullptr);
        const float *v = found->vertices.data() + 12 * foundQuad;
        // The distance from the first corner to the centre. With the size scale of 2 passed above,
        // a particle of size 0.5 must give 0.09375.
        float half = sqrtf((v[0] - P[0]) * (v[0] - P[0]) + (v[1] - P[1]) * (v[1] - P[1]) + (v[2] - P[2]) * (v[2] - P[2]));
        EXPECT_NEAR(half, 0.09375f * 2.0f * vortFireTestState().sizes[i], 1e-4f);
        const float *rgba = found->colours.data() + 16 * foundQuad;
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(rgba[k], 0.2f * vortFireTestState().colours[3 * i + k], 1e-6f);
        // The alpha falls from 1 towards 0 eight times over a life: a fade of 0.3 gives 2.4, whose
        // fraction 0.4 leaves an alpha of 0.6.
        EXPECT_NEAR(rgba[3], 1.0f - fmodf(8.0f * vortFireTestState().fades[i], 1.0f), 1e-5f);
    }
}

// Each case replays the generator from a known seed and recomputes every field from the draw it
// should rest on. A draw added, dropped or moved in the spawn shifts the later values and fails
// here.
TEST(FireSpawn, DrawsInOrderAndChoosesTheKind)
{
    struct Case {
        const char *name;
        int i;
        bool initial;
        int emitterKind;
        float lifeOffset;
        int kind;
    } cases[] = {
        {"particle 0 as smoke: triple weight, initial speed", 0, true, 2, 0.5f, VORT_FIRE_SMOKE},
        {"smoke respawn: life from the offset, quarter speed", 1001, false, 2, 0.3f, VORT_FIRE_SMOKE},
        {"bursts from kind 0", 2002, true, 0, 0.5f, VORT_FIRE_BURST},
        {"burst respawn", 2003, false, 0, 0.25f, VORT_FIRE_BURST},
        {"kind 1, light: a flame", 3003, false, 1, 0.9f, VORT_FIRE_FLAME},
        {"kind 1, heavy: smoke", 4004, false, 1, 0.9f, VORT_FIRE_SMOKE},
        {"kind 1, light, even, first fill", 5000, true, 1, 0.9f, VORT_FIRE_FLAME},
        {"any other kind burns too", 6001, false, 7, 0.2f, VORT_FIRE_FLAME},
        {"life offset 0: a silent respawn", 7001, false, 0, 0.0f, VORT_FIRE_BURST},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Emitters emitters(1, 0.5f);
        // Each emitter owns 1000 consecutive particles, so particle 4004 belongs to emitter 4.
        // Only that emitter gets the kind and offset of the case.
        const int e = c.i / 1000;
        emitters.kinds[e] = c.emitterKind;
        emitters.life[e] = c.lifeOffset;
        // b: the first draw after the life.
        const int b = c.initial ? 1 : 0;
        // True for bursts as well: they share the weight, drag and speed factors of smoke and
        // differ in rate and in the extra velocity draws.
        const bool smoke = c.kind != VORT_FIRE_FLAME;
        const bool either = c.emitterKind == VORT_EMIT_BURSTS || c.emitterKind == VORT_EMIT_SMOKE;
        // Emitters of the bursts and smoke kinds fix the particle's kind, so any seed will do. For
        // the others the weight draw decides, and a seed has to be found that falls on the wanted
        // side.
        const uint32_t seed = either ? 4711u : seedWithWeightDraw(b + 4, smoke);
        const std::vector<float> u = drawsFrom(seed, b + 10);
        // Stale values are planted so that the zeros checked at the end must come from the spawn.
        vortFireTestState().sizes[c.i] = 5.0f;
        vortFireTestState().colours[3 * c.i] = 5.0f;
        vortRandSeed = seed;
        vortSpawnFireParticle(c.i, c.initial, emitters.view());
        const FireParticle &p = vortFireTestState().particles[c.i];

        // Seven draws after the life: rate, three for position, weight, drag and rotation. A burst
        // takes three more, one per velocity axis, so a burst in the first fill uses 11 in all.
        const int draws = b + (c.kind == VORT_FIRE_BURST ? 10 : 7);
        EXPECT_EQ(vortRandSeed, advanced(seed, draws));
        EXPECT_EQ(p.kind, c.kind);
        // A respawn starts at one minus the emitter's offset: 0.3 gives 0.7, and 0 gives 1, a life
        // already over, which is what makes an emitter silent.
        EXPECT_FLOAT_EQ(p.life, c.initial ? u[0] : 1.0f - c.lifeOffset);
        // Bursts have to be tested for first, since the smoke flag holds for them too. A draw of
        // 0.5 gives a rate of 2 for a flame, 8 for smoke and 48 for a burst.
        const float rateFactor = c.kind == VORT_FIRE_BURST ? 24.0f : (smoke ? 4.0f : 1.0f);
        EXPECT_FLOAT_EQ(p.rate, (1.0f + 2.0f * u[b]) * rateFactor);
        const float *origin = emitters.positions + 3 * e;
        // The scatter is one-sided, up to 0.01 towards larger x and z and towards smaller y.
        EXPECT_FLOAT_EQ(p.position[0], origin[0] + 0.01f * u[b + 1]);
        EXPECT_FLOAT_EQ(p.position[1], origin[1] - 0.01f * u[b + 2]);
        EXPECT_FLOAT_EQ(p.position[2], origin[2] + 0.01f * u[b + 3]);
        const float weight = 0.875f + 0.125f * u[b + 4];
        // A negative weight makes smoke rise against gravity. Every fourth index gets three times
        // the lift: 4004 has the factor -0.375, 1001 has -0.125.
        const float weightFactor = smoke ? (c.i % 4 == 0 ? -0.375f : -0.125f) : 1.0f;
        EXPECT_FLOAT_EQ(p.weight, weight * weightFactor);
        // Flames take 1.2 times the drag and even indices three quarters of it, so an even flame
        // ends between 0.675 and 0.9.
        const float drag = (0.75f + 0.25f * u[b + 5]) * (smoke ? 1.0f : 1.2f) * (c.i % 2 == 0 ? 0.75f : 1.0f);
        EXPECT_FLOAT_EQ(p.drag, drag);
        EXPECT_FLOAT_EQ(p.rotation, u[b + 6]);
        const float speed = smoke ? (c.initial ? 1.5f : 0.25f) : 1.0f;
        for (int k = 0; k < 3; k++) {
            // Each axis of a burst draws its own factor between 3 and 5, so the direction changes
            // as well as the speed. For particle 2003 the emitter's x velocity 3 becomes 0.75 at
            // quarter speed, and 3 with a factor of 4.
            float burst = c.kind == VORT_FIRE_BURST ? 5.0f - 2.0f * u[b + 7 + k] : 1.0f;
            EXPECT_FLOAT_EQ(p.velocity[k], emitters.velocities[3 * e + k] * speed * burst) << "axis " << k;
        }
        EXPECT_EQ(vortFireTestState().sizes[c.i], 0.0f);
        EXPECT_EQ(vortFireTestState().colours[3 * c.i], 0.0f);
    }
}

// Each case writes a particle straight into the state, steps it once and compares it with worked
// values, so neither a spawn nor a draw call takes part.
TEST(FireStep, SingleParticles)
{
    struct Case {
        const char *name;
        // The index is part of the input: the same flame gets row 5 and size 0.4935 as particle 1,
        // but row 3 and size 0.616875 as particle 0.
        int i;
        FireParticle start;
        float dt, gravity;
        float wind[3];
        // Expected results. In the first case a velocity of 4 over a step of 0.1 moves x by only
        // 0.1 instead of 0.4, while the stored velocity stays 4: the damping acts on the movement,
        // not on the velocity. On landing, y is held at -0.25 and velocity z becomes -80.
        float position[3], velocity[3], life, size, colour[3];
        int row;
    } cases[] = {
        {"flame in the air", 1, {{0, 1, 0}, {4, 8, -4}, 0.5f, 1, VORT_FIRE_FLAME, 0.9f, 1.0f, 0}, 0.1f, 10, {0, 0, 0},
         {0.1f, 0.75f, -0.1f}, {4, 8, -4}, 0.59f, 0.4935f, {0.216912f, 0.0245f, 0.01175f}, 5},
        {"particle 0 as a flame: row 3, darker, bigger", 0,
         {{0, 1, 0}, {4, 8, -4}, 0.5f, 1, VORT_FIRE_FLAME, 0.9f, 1.0f, 0}, 0.1f, 10, {0, 0, 0},
         {0.1f, 0.75f, -0.1f}, {4, 8, -4}, 0.59f, 0.616875f, {0.162684f, 0.015925f, 0.0064625f}, 3},
        {"heavy flame burns brighter", 1, {{0, 0, 0}, {0, 0, 0}, 0.05f, 0, VORT_FIRE_FLAME, 0.95f, 1.0f, 0}, 0.1f, 0,
         {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.05f, 0.6825f, {0.598043f, 0.130156f, 0.019194f}, 5},
        {"flame lands: clamped, braked, sliding, a tenth of the wind", 1,
         {{0, -0.2f, 0}, {2, -10, 3}, 0.5f, 1, VORT_FIRE_FLAME, 0.9f, 0.8f, 0}, 0.1f, 0, {10, 0, 0},
         {0.0908f, -0.25f, 0.12f}, {1.382716f, -10, -80}, 0.6f, 0.392f, {0.215712f, 0.0245f, 0.01175f}, 5},
        {"time step 0 on the ground: only velocity z changes", 1,
         {{0.5f, -0.25f, 0.2f}, {3, 1, 5}, 0.5f, 1, VORT_FIRE_FLAME, 0.9f, 1.0f, 0}, 0.0f, 10, {5, 5, 5},
         {0.5f, -0.25f, 0.2f}, {3, 1, -80}, 0.5f, 0.525f, {0.2268f, 0.0245f, 0.01615625f}, 5},
        {"time step 0 in the air: nothing changes", 1,
         {{0.5f, 1, 0.2f}, {3, 1, 5}, 0.5f, 1, VORT_FIRE_FLAME, 0.9f, 1.0f, 0}, 0.0f, 10, {5, 5, 5},
         {0.5f, 1, 0.2f}, {3, 1, 5}, 0.5f, 0.525f, {0.2268f, 0.0245f, 0.01615625f}, 5},
        {"negative step: life falls below 0", 1, {{0, 1, 0}, {0, 0, 0}, 0.1f, 2, VORT_FIRE_FLAME, 0.9f, 1.0f, 0},
         -0.1f, 0, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, -0.08f, 0.728f, {0.25135488f, 0.1225f, 0.0290366f}, 5},
        {"smoke: half step, rises, ignores the ground, drifts", 1,
         {{0, -1, 0}, {2, 4, 0}, 0.2f, 2, VORT_FIRE_SMOKE, -0.125f, 0.5f, 0}, 0.2f, 8, {0, 0, -10},
         {0.15f, -0.68f, -0.66f}, {2, 4, 0}, 0.66f, 3.32f, {0.81f, 0.81f, 0.81f}, 1},
        {"particle 0 as smoke: halved grey, enlarged", 0,
         {{0, -1, 0}, {2, 4, 0}, 0.2f, 2, VORT_FIRE_SMOKE, -0.125f, 0.5f, 0}, 0.2f, 8, {0, 0, -10},
         {0.15f, -0.68f, -0.66f}, {2, 4, 0}, 0.66f, 7.28f, {0.735f, 0.735f, 0.735f}, 0},
        {"burst: double step", 2, {{0, 0, 0}, {10, 0, 0}, 0.3f, 1, VORT_FIRE_BURST, -0.125f, 0.5f, 0}, 0.1f, 0,
         {0, 0, 0}, {1.25f, 0, 0}, {10, 0, 0}, 0.53f, 5.06f, {0.73f, 0.73f, 0.73f}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vortFireTestState().particles[c.i] = c.start;
        vortStepFireParticle(c.i, c.dt, c.gravity, c.wind);
        const FireParticle &p = vortFireTestState().particles[c.i];
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(p.position[k], c.position[k], 1e-5f) << "position " << k;
            EXPECT_NEAR(p.velocity[k], c.velocity[k], 1e-4f) << "velocity " << k;
            EXPECT_NEAR(vortFireTestState().colours[3 * c.i + k], c.colour[k], 1e-5f) << "colour " << k;
        }
        EXPECT_NEAR(p.life, c.life, 1e-6f);
        // The fade is the life after the step, compared exactly because it is a plain copy.
        EXPECT_EQ(vortFireTestState().fades[c.i], p.life);
        EXPECT_NEAR(vortFireTestState().sizes[c.i], c.size, 1e-5f);
        EXPECT_EQ(vortFireTestState().rows[c.i], c.row);
    }
}

TEST(FireCall, SilentEmittersStayInvisibleWhileOthersBurn)
{
    openFireContext();
    // The other emitters smoke throughout; emitter 0 is made silent by its offset of 0, and
    // emitter 1 burns from life 0.
    Emitters emitters(2, 0.5f);
    emitters.kinds[0] = 0;
    emitters.life[0] = 0.0f;
    emitters.kinds[1] = 1;
    emitters.life[1] = 1.0f;
    drawFire(emitters, 2.0f);  // every life passes 1
    drawFire(emitters, 0.001f);  // every particle respawns
    // The call before only respawned the particles, which leaves their size at 0; this one steps
    // them and gives the live ones a size.
    drawFire(emitters, 0.001f);
    // Emitter 0's particles respawn at life 1, so they are never stepped: life, size and row stay
    // as the spawn left them, and the position is still at the emitter, within the scatter of 0.01
    // and some rounding.
    for (int i = 0; i < 1000; i++) {
        const FireParticle &p = vortFireTestState().particles[i];
        ASSERT_EQ(p.life, 1.0f) << i;
        ASSERT_EQ(vortFireTestState().sizes[i], 0.0f) << i;
        ASSERT_EQ(vortFireTestState().rows[i], 0) << i;
        ASSERT_NEAR(p.position[0], emitters.positions[0], 0.0101f) << i;
    }
    for (int i = 1000; i < 2000; i++) {
        const FireParticle &p = vortFireTestState().particles[i];
        ASSERT_GT(p.life, 0.0f) << i;
        // Kind 1 gives rates of at most 12, for smoke, so a single step of 0.001 moves the life by
        // about 0.01.
        ASSERT_LT(p.life, 0.1f) << i;
        ASSERT_GT(vortFireTestState().sizes[i], 0.0f) << i;
    }
}

TEST(FireCall, BackwardTimeRespawnsAtTheEmitter)
{
    openFireContext();
    Emitters emitters(1, 0.75f);
    drawFire(emitters, 0.01f);
    // Time running backwards takes most lives below 0. They stay there until the next call, which
    // finds them outside the valid range and respawns them.
    drawFire(emitters, -1.0f);
    std::vector<int> fallen;
    for (int i = 0; i < VORT_FIRE_PARTICLES; i++)
        if (vortFireTestState().particles[i].life < 0.0f)
            fallen.push_back(i);
    // Guards the loop below against passing on a handful of particles.
    ASSERT_GT(fallen.size(), 20000u);
    drawFire(emitters, -1.0f);
    for (int i : fallen) {
        const FireParticle &p = vortFireTestState().particles[i];
        const float *origin = emitters.positions + 3 * (i / 1000);
        // A respawn is not stepped in the same call, so the life is exactly one minus the offset
        // of 0.75 and the size is still 0.
        ASSERT_FLOAT_EQ(p.life, 0.25f) << i;
        ASSERT_NEAR(p.position[0], origin[0], 0.0101f) << i;
        ASSERT_NEAR(p.position[1], origin[1], 0.0101f) << i;
        ASSERT_NEAR(p.position[2], origin[2], 0.0101f) << i;
        ASSERT_EQ(vortFireTestState().sizes[i], 0.0f) << i;
    }
}

TEST(FireCall, FrozenTimeHoldsEveryParticleButGroundSlides)
{
    openFireContext();
    // Flames thrown down at the ground.
    Emitters emitters(1, 0.9f);
    // The emitters are lowered to just above the ground and aimed downwards, so that many flames
    // land within the 20 short frames.
    for (int e = 0; e < VORT_FIRE_EMITTERS; e++) {
        emitters.positions[3 * e + 1] = -0.2f;
        emitters.velocities[3 * e + 1] = -40.0f;
    }
    for (int frame = 0; frame < 20; frame++)
        drawFire(emitters, 0.005f);
    // Copied before the velocities are overwritten; only position, life and range are later taken
    // from this copy.
    std::vector<FireParticle> before(vortFireTestState().particles, vortFireTestState().particles + VORT_FIRE_PARTICLES);
    // A marker that no step would produce by itself: after the frozen call, 7 means the velocity
    // was left alone and -80 means the ground branch ran.
    for (FireParticle &p : vortFireTestState().particles)
        p.velocity[2] = 7.0f;
    drawFire(emitters, 0.0f);
    int grounded = 0;
    for (int i = 0; i < VORT_FIRE_PARTICLES; i++) {
        const FireParticle &was = before[i];
        const FireParticle &p = vortFireTestState().particles[i];
        // Lives outside 0 to 1 are respawned even when time stands still, so these particles may
        // move.
        if (was.life >= 1.0f || was.life < 0.0f)
            continue;
        for (int k = 0; k < 3; k++)
            ASSERT_EQ(p.position[k], was.position[k]) << i;
        ASSERT_EQ(p.life, was.life) << i;
        // Smoke passes through the ground, so it keeps its marker even when it lies below.
        bool onGround = p.kind != VORT_FIRE_SMOKE && p.position[1] <= VORT_FIRE_GROUND;
        grounded += onGround;
        ASSERT_EQ(p.velocity[2], onGround ? -80.0f : 7.0f) << i;
    }
    // Without enough landed flames the ground branch would go untested and the loop would still
    // pass.
    EXPECT_GT(grounded, 100);
}

namespace {

// Position of a world point in the picture (the viewport's own pixels) under the current
// matrices.
void project(const float *world, double *x, double *y)
{
    double model[16], projection[16], z;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // gluProject answers in window coordinates; taking off the viewport's corner makes y a row
    // number in the pixels read back from that viewport.
    gluProject(world[0], world[1], world[2], model, projection, viewport, x, y, &z);
    *x -= viewport[0];
    *y -= viewport[1];
}

// The picture as drawn, and four times as bright with the lowest row a flame may reach in blue.
void writePictures(const char *folder, int width, int height, std::vector<unsigned char> pixels, int groundRow)
{
    writePngBottomUp((std::string(folder) + "/fire.png").c_str(), width, height, pixels.data());
    // The pixels came in by value, so brightening them leaves the caller's picture alone. Values
    // from 64 up end at 255.
    for (size_t k = 0; k < pixels.size(); k++)
        pixels[k] = (unsigned char)std::min(255, 4 * pixels[k]);
    // The line is drawn on every second pixel, and left out when the row lies outside the picture.
    for (int x = 0; x < width && groundRow >= 0 && groundRow < height; x += 2) {
        unsigned char *p = &pixels[4 * (groundRow * width + x)];
        p[0] = p[1] = 0;
        p[2] = 255;
    }
    writePngBottomUp((std::string(folder) + "/fire_x4.png").c_str(), width, height, pixels.data());
}

} // namespace

// One emitter burning for two seconds of music at 30 frames a second, the others silent, seen
// from the side with the show's particle sheet. VORT_PICTURES names a folder for the picture.
TEST(FirePicture, FlamesAtTheBaseSmokeAboveNothingUnderTheGround)
{
    openFireContext();
    // Replaces the white sheet, since the colours are judged below. The paths are relative, so the
    // test has to run from the folder that holds data.
    particleSheet = vortLoadSpriteSheet("data/vc1_c.jpg", "data/vc2_a.jpg", nullptr, 8, 8, 0);
    // Kind and offset 0 silence all emitters; only emitter 0 is then set to burn.
    Emitters emitters(0, 0.0f);
    emitters.kinds[0] = 1;
    emitters.life[0] = 1.0f;
    const float origin[3] = {0.0f, 0.5f, 0.0f};
    const float launch[3] = {2.0f, 30.0f, 0.0f};
    for (int k = 0; k < 3; k++) {
        emitters.positions[k] = origin[k];
        emitters.velocities[k] = launch[k];
    }
    const Camera camera = {{0, 0.5f, 2.5f}, {0, 0.5f, 0}, {0, 1, 0}, {0, 0, 0}, 0.1f, 100.0f, 60.0f, 0.0f};
    // The time step is about 0.00587 a frame, so the 60 frames add up to about 0.352.
    const float frameStep = 169.0f / 60.0f / 16.0f / 30.0f;
    for (int frame = 0; frame < 60; frame++) {
        // Every frame is cleared and drawn anew, so the pixels read afterwards show the last frame
        // alone, while the particles carry on from frame to frame.
        vortSetRenderTarget(nullptr);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vortSetCamera(&camera);
        showTimeStep = frameStep;
        vortDrawFire(0.0f, 100.0f, emitters.kinds, emitters.life, emitters.positions, emitters.velocities, -20.0f,
                     0.0f, 0.0f, 1.0f, 1.0f, 1.0f, camera);
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    std::vector<unsigned char> pixels(4 * width * height);
    // Nothing has swapped the buffers in this test, so the last frame is still in the back buffer.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    double baseX, baseY, groundX, groundY;
    const float base[3] = {origin[0], origin[1], origin[2]};
    // Flames lie on the ground at most a flame's half-diagonal deep.
    const float ground[3] = {0.0f, VORT_FIRE_GROUND - 0.12f, 0.0f};
    // Relies on the camera's matrices still being in force after the last frame.
    project(base, &baseX, &baseY);
    project(ground, &groundX, &groundY);
    // Rows from the ground to just above the emitter, and rows well above it.
    int flame = 0, smoke = 0, flameHigh = 0, smokeLow = 0, below = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const unsigned char *p = &pixels[4 * (y * width + x)];
            int r = p[0], g = p[1], b = p[2];
            // Flame pixels lean to red, smoke pixels are near grey: (40, 20, 5) counts as flame
            // and (40, 39, 38) as smoke. Red below 5 counts as neither.
            bool isFlame = r >= 6 && r >= g + 4 && g >= b;
            bool isSmoke = r >= 5 && abs(r - g) <= 2 && abs(g - b) <= 2;
            // Rows are read from the bottom up, so smaller y is lower. Rows more than 8 and up to
            // 20 above the base belong to no band, which keeps the low and high counts apart.
            if (y < groundY)
                below += r + g + b > 0;
            else if (y <= baseY + 8) {
                flame += isFlame;
                smokeLow += isSmoke;
            }
            else if (y > baseY + 20) {
                smoke += isSmoke;
                flameHigh += isFlame;
            }
        }
    fprintf(stderr, "low: flame %d smoke %d; high: flame %d smoke %d; below ground %d\n", flame, smokeLow, flameHigh, smoke, below);
    if (const char *folder = getenv("VORT_PICTURES"))
        writePictures(folder, width, height, pixels, (int)groundY);
    EXPECT_GT(flame, 150);
    EXPECT_GT(smoke, 1500);
    // Flames make a larger share of the lit pixels near the base than above it.
    EXPECT_GT((double)flame / (flame + smokeLow), 2.0 * flameHigh / (flameHigh + smoke));
    EXPECT_EQ(below, 0);
}

// Below half scale on the fast path the system is drawn thinned, and only drawn so: from the same
// particles and generator, frames drawn thinned and frames drawn in full leave the same particles,
// outputs and generator behind. Thinned, every draw is coarse: one cell a sprite, one coordinate
// set.
TEST(FireDetail, ThinningChangesTheDrawingAloneAndOnlyBelowHalfScaleOnTheFastPath)
{
    openFireContext();
    Emitters emitters(1, 0.3f);
    // One emitter of bursts and one of smoke bring all three particle kinds into the comparison.
    emitters.kinds[5] = VORT_EMIT_BURSTS;
    emitters.kinds[9] = VORT_EMIT_SMOKE;
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    vortSetCamera(&CAMERA);
    drawFire(emitters, 0.0f);
    // Static storage keeps two copies of the whole particle system off the stack.
    static FireState start, first;
    start = vortFireTestState();
    // State and seed belong together: a case started from only one of them would respawn its
    // particles differently.
    const uint32_t seed = vortRandSeed;
    uint32_t firstSeed = 0;
    struct {
        const char *name;
        float scale;
        int fast;
        bool fullDetail;
        // Whether the case should be thinned. The limit is strict, so 0.5 is still drawn in full
        // and 0.49 is not.
        bool thinned;
    } cases[] = {
        {"scale 1, reference path", 1.0f, 0, false, false},
        {"scale 1, fast path", 1.0f, 1, false, false},
        {"scale 0.5, fast path", 0.5f, 1, false, false},
        {"scale 0.49, fast path", 0.49f, 1, false, true},
        {"scale 0.25, fast path", 0.25f, 1, false, true},
        {"scale 0.25, reference path", 0.25f, 0, false, false},
        {"scale 0.25, fast path, full detail asked", 0.25f, 1, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        vortFireTestState() = start;
        vortRandSeed = seed;
        vortSetPictureScale(c.scale);
        vortSetDrawingPath(c.fast);
        vortFireFullDetail = c.fullDetail;
        EXPECT_EQ(vortFireThinned(), c.thinned);
        for (int frame = 0; frame < 3; frame++)
            drawFire(emitters, 0.02f);
        // Made after three frames have run, so it holds the draws of the fourth alone.
        DrawRecorder recorder;
        drawFire(emitters, 0.02f);
        // Drawing the fire leaves both enabled; switching them off lets each case begin with the
        // same GL state.
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        ASSERT_FALSE(recorder.draws().empty());
        // A thinned draw has its second coordinate array switched off, which the recorder reports
        // as an empty list.
        for (const RecordedDraw &draw : recorder.draws())
            EXPECT_EQ(draw.texcoords[1].empty(), c.thinned);
        // The first case, at full scale on the reference path, sets the result that the later ones
        // are held to.
        if (&c == cases) {
            first = vortFireTestState();
            firstSeed = vortRandSeed;
        }
        // Compared byte for byte, so a difference in the last bit of one float is enough to fail.
        EXPECT_EQ(memcmp(&vortFireTestState(), &first, sizeof first), 0);
        EXPECT_EQ(vortRandSeed, firstSeed);
    }
    // These settings are global and would otherwise carry over into whichever test runs next.
    vortFireFullDetail = false;
    vortSetPictureScale(1.0f);
    vortSetDrawingPath(0);
}
