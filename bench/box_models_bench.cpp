// The box models per frame on Mesa: the tank (1537 boxes in 13 batches) and one helicopter (442 in
// 9), each drawn lit into a small window and finished, so the figure covers building the boxes,
// handing them to GL and rasterising them.
#include "show/helicopter.h"
#include "show/tank.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

namespace {

void setScene()
{
    openTestContext(256, 256);
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, 1, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(12, 8, 15, 0, 1, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

void drawTank(benchmark::State &state)
{
    setScene();
    float t = 0.0f;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vortDrawTank(t, 0.0f, (float)state.range(0) / 10.0f);
        glFinish();
        t += 0.01f;
    }
    state.counters["boxes/s"] = benchmark::Counter(1537.0 * state.iterations(), benchmark::Counter::kIsRate);
}
// Blast time 0 (intact) and 0.4 (flying apart, boxes spread over more of the picture).
BENCHMARK(drawTank)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void drawHelicopter(benchmark::State &state)
{
    setScene();
    float t = 0.0f;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        vortDrawHelicopter(t, 9000.0f * t);
        glFinish();
        t += 0.01f;
    }
    state.counters["boxes/s"] = benchmark::Counter(442.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(drawHelicopter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
