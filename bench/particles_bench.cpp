// The particle renderer and the fire: the radix sort against std::stable_sort on the fire's 24000
// pairs, and one whole fire frame (24 live emitters) at 1024 x 576 on Mesa, split into the
// engine's own work (step, keys, sort, quads, with the draw calls swallowed) and the time the GL
// takes until glFinish returns. Run from the build folder so data/ resolves.
#include "particles/fire.h"
#include "particles/particles.h"
#include "host/startup.h"
#include "render/render_state.h"
#include "show/assets.h"
#include "show/director.h"
#include "tests/support/gl_context.h"
#include "texture/image_loading.h"

#include <GL/gl.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <random>
#include <vector>

// While false, the engine's indexed draws go nowhere: what is left of a fire frame is our own work.
static bool forwardDraws = true;

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void *indices)
{
    typedef void (*DrawElements)(GLenum, GLsizei, GLenum, const void *);
    static DrawElements forward = (DrawElements)dlsym(RTLD_NEXT, "glDrawElements");
    if (forwardDraws)
        forward(mode, count, type, indices);
}

namespace {

constexpr int SORT_COUNT = 24000;

std::vector<SortPair> randomPairs()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> depth(-2.0f, 40.0f);
    std::vector<SortPair> pairs(SORT_COUNT);
    for (int i = 0; i < SORT_COUNT; i++)
        pairs[i] = SortPair{depth(random), (uint32_t)i};
    return pairs;
}

// Both sorts start from the same unsorted copy each iteration; the copy is part of both figures.
void BM_Radixsort(benchmark::State &state)
{
    const std::vector<SortPair> pairs = randomPairs();
    for (auto _ : state) {
        std::copy(pairs.begin(), pairs.end(), vortSortPairs);
        vortRadixsort(SORT_COUNT);
        benchmark::DoNotOptimize(vortSortPairs[0]);
    }
    state.SetItemsProcessed(state.iterations() * SORT_COUNT);
}
BENCHMARK(BM_Radixsort);

void BM_StableSort(benchmark::State &state)
{
    const std::vector<SortPair> pairs = randomPairs();
    std::vector<SortPair> work(SORT_COUNT);
    for (auto _ : state) {
        std::copy(pairs.begin(), pairs.end(), work.begin());
        std::stable_sort(work.begin(), work.end(), [](const SortPair &a, const SortPair &b) { return a.key < b.key; });
        benchmark::DoNotOptimize(work[0]);
    }
    state.SetItemsProcessed(state.iterations() * SORT_COUNT);
}
BENCHMARK(BM_StableSort);

// 24 burning emitters in a ring in front of the camera, as the tank scene lays them out.
struct FireScene {
    int kinds[VORT_FIRE_EMITTERS];
    float life[VORT_FIRE_EMITTERS];
    float positions[3 * VORT_FIRE_EMITTERS];
    float velocities[3 * VORT_FIRE_EMITTERS];
    Camera camera = {{0, 1.5f, 7}, {0, 0.5f, 0}, {0, 1, 0}, {0, 0, 0}, 0.1f, 100.0f, 60.0f, 0.0f};

    FireScene()
    {
        openTestContext(1024, 576);
        static SpriteSheet *sheet = vortLoadSpriteSheet("data/vc1_c.jpg", "data/vc2_a.jpg", nullptr, 8, 8, 0);
        particleSheet = sheet;
        for (int e = 0; e < VORT_FIRE_EMITTERS; e++) {
            kinds[e] = 1;
            life[e] = 1.0f;
            const float p[3] = {1.6f - 3.2f * (e % 2), 0.5f + 0.45f * cosf(2.3f * e), 2.8f * cosf(3.325f * (float)M_PI * e) - 0.15f};
            const float v[3] = {10.0f * sinf(0.34f * e), 30.0f * (0.5f + 0.5f * sinf(3.7f * e)) + 4.0f, 10.0f * cosf(0.63f * e)};
            for (int k = 0; k < 3; k++) {
                positions[3 * e + k] = p[k];
                velocities[3 * e + k] = v[k];
            }
        }
        // A frame at 60 frames a second of music time.
        showTimeStep = 169.0f / 60.0f / 16.0f / 60.0f;
        vortSetRenderTarget(nullptr);
        vortSetCamera(&camera);
        for (int warm = 0; warm < 30; warm++)
            frame();
        glFinish();
    }

    // One call of the fire under the camera set once above.
    void frame()
    {
        vortDrawFire(0.0f, 100.0f, kinds, life, positions, velocities, 0.0f, 0.0f, -400.0f, 1.0f, 1.0f, 1.0f, camera);
    }
};

FireScene &fireScene()
{
    static FireScene scene;
    return scene;
}

// Step, keys, sort and quad building: the whole call with the draws swallowed.
void BM_FireFrameOwnWork(benchmark::State &state)
{
    FireScene &scene = fireScene();
    forwardDraws = false;
    for (auto _ : state)
        scene.frame();
    forwardDraws = true;
    glFinish();
}
BENCHMARK(BM_FireFrameOwnWork)->Unit(benchmark::kMillisecond);

// The step alone, for every particle.
void BM_FireStepOnly(benchmark::State &state)
{
    fireScene();
    const float wind[3] = {0.0f, 0.0f, -400.0f};
    for (auto _ : state) {
        for (int i = 0; i < VORT_FIRE_PARTICLES; i++)
            vortStepFireParticle(i, 0.0f, 100.0f, wind);
        benchmark::DoNotOptimize(vortFireTestState().sizes[0]);
    }
}
BENCHMARK(BM_FireStepOnly)->Unit(benchmark::kMillisecond);

// The real frame: the call with its draws (counter call_ms) and then glFinish (finish_ms). The
// clear before each frame is finished outside the timing.
void BM_FireFrameToFinish(benchmark::State &state)
{
    FireScene &scene = fireScene();
    double call = 0.0, finish = 0.0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        auto t0 = std::chrono::steady_clock::now();
        scene.frame();
        auto t1 = std::chrono::steady_clock::now();
        glFinish();
        auto t2 = std::chrono::steady_clock::now();
        call += std::chrono::duration<double, std::milli>(t1 - t0).count();
        finish += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["call_ms"] = benchmark::Counter(call, benchmark::Counter::kAvgIterations);
    state.counters["finish_ms"] = benchmark::Counter(finish, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FireFrameToFinish)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
