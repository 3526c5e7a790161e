// The two scenes at 1024 x 768 (4:3, letterboxed), whole and in their parts: the shadow pass, the
// box models, the fire and the whole colour pass. Each iteration ends with glFinish, so the time
// is the renderer's, not the queue's. The fire advances by the show time of one frame at 10 frames
// per second.
#include "bench/show_fixture.h"
#include "particles/fire.h"
#include "show/helicopter.h"
#include "show/tank.h"
#include "host/startup.h"
#include "render/render_state.h"
#include "shader/shadow.h"
#include "show/assets.h"
#include "show/director.h"
#include "show/helicopter_values.h"
#include "show/scenes.h"
#include "show/tank_values.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

// Patterns of show time in a tenth of a second at 169 beats per minute.
constexpr float FRAME_STEP = 0.1f * 169.0f / 60.0f / 16.0f;

static Texture *frameTarget()
{
    Texture *target = vortBenchFrameTarget();
    showTimeStep = FRAME_STEP;
    showSetFlashLevel(0.0f);
    return target;
}

static void BM_TankScene(benchmark::State &state, float ta)
{
    Texture *target = frameTarget();
    for (auto _ : state) {
        drawTankScene(ta, ta, 0, 0, 0, target);
        glFinish();
    }
}
BENCHMARK_CAPTURE(BM_TankScene, intro_8_6, 8.6f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TankScene, fire_17_6, 17.6f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TankScene, helicopters_22_3, 22.3f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TankScene, blast_35, 35.0f)->Unit(benchmark::kMillisecond);

static void BM_HelicopterScene(benchmark::State &state)
{
    Texture *target = frameTarget();
    for (auto _ : state) {
        drawHelicopterScene(25.05f, 25.05f, 0, 0, 0, target);
        glFinish();
    }
}
BENCHMARK(BM_HelicopterScene)->Unit(benchmark::kMillisecond);

static void BM_ShadowPass(benchmark::State &state, int tank)
{
    frameTarget();
    for (auto _ : state) {
        if (tank)
            vortShadowPass(drawTankScene, tankLightCamera(17.6f), 1.0f, 17.6f, 17.6f, 0, 0, texShadowDepth);
        else
            vortShadowPass(drawHelicopterScene, helicopterLightCamera(), 1.0f, 25.05f, 25.05f, 0, 0, texShadowDepth);
        glFinish();
    }
}
BENCHMARK_CAPTURE(BM_ShadowPass, tank, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShadowPass, helicopters, 0)->Unit(benchmark::kMillisecond);

// A lit view of the tank's neighbourhood for the parts drawn alone.
static Camera litView(Texture *target)
{
    vortResetStateQuick(vortBlack);
    vortSetRenderTarget(target);
    Camera cameras[8];
    float fogEnd;
    const float silence[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    tankViewCameras(17.6f, 0.0f, silence, cameras, &fogEnd);
    vortSetCamera(&cameras[0]);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    return cameras[0];
}

static void BM_TankModel(benchmark::State &state)
{
    litView(frameTarget());
    for (auto _ : state) {
        vortDrawTank(26.4f, 0.0f, 0.0f);
        glFinish();
    }
}
BENCHMARK(BM_TankModel)->Unit(benchmark::kMillisecond);

static void BM_HelicopterModel(benchmark::State &state)
{
    litView(frameTarget());
    for (auto _ : state) {
        vortDrawHelicopter(25.05f, 9000.0f * 25.05f);
        glFinish();
    }
}
BENCHMARK(BM_HelicopterModel)->Unit(benchmark::kMillisecond);

static void BM_TankFire(benchmark::State &state)
{
    Camera camera = litView(frameTarget());
    static TankFire fire;
    float ta = 17.6f;
    for (auto _ : state) {
        fire = tankFireEmitters(ta, 0.0f);
        vortDrawFire(0.5f * ta, 100.0f, fire.kinds, fire.life, &fire.positions[0][0], &fire.velocities[0][0], 0.0f,
                     0.0f, fire.windZ, 1.0f, 1.0f, 1.0f, camera);
        glFinish();
        ta += FRAME_STEP;
    }
}
BENCHMARK(BM_TankFire)->Unit(benchmark::kMillisecond);
