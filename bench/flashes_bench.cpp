// What measuring flashes costs per frame at 1024 x 768 (4:3, a 1024 x 576 picture): the read-back,
// the small copy, the analysis, and the gentle limiter on a frame it leaves alone and on one it
// has to mix. Each iteration ends with glFinish, so the time is the renderer's, not the queue's.
#include "bench/show_fixture.h"
#include "flashes/flash_limiter.h"
#include "render/render_target.h"
#include "render/screen_quads.h"
#include "show/assets.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

// A slide over the window's picture, the picture the limiter and the report read.
static void drawPicture(int slide)
{
    vortBenchFrameTarget();
    vortSetRenderTarget(nullptr);
    vortDrawSlide(slideTex[slide], 1.0f, 0);
    glFinish();
}

static void BM_ReadPicture(benchmark::State &state)
{
    drawPicture(3);
    FlashPixels pixels;
    for (auto _ : state)
        vortReadPicture(&pixels);
}
BENCHMARK(BM_ReadPicture)->Unit(benchmark::kMillisecond);

static void BM_SmallCopy(benchmark::State &state)
{
    drawPicture(3);
    FlashPixels pixels;
    vortReadPicture(&pixels);
    static FlashPicture picture;
    for (auto _ : state)
        vortMakeFlashPicture(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4, FLASH_BGRA,
                             &picture);
}
BENCHMARK(BM_SmallCopy)->Unit(benchmark::kMillisecond);

static void BM_Analyse(benchmark::State &state)
{
    drawPicture(3);
    FlashPixels pixels;
    vortReadPicture(&pixels);
    static FlashPicture picture;
    vortMakeFlashPicture(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4, FLASH_BGRA, &picture);
    FlashAnalyser analyser;
    double t = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(vortAnalyseFlashes(&analyser, picture, t += 1.0 / 60.0));
}
BENCHMARK(BM_Analyse)->Unit(benchmark::kMillisecond);

// A steady picture: read, measured, left as drawn.
static void BM_GentleCalmFrame(benchmark::State &state)
{
    drawPicture(3);
    double t = 1000.0;
    for (auto _ : state) {
        vortLimitFlashes(t += 1.0 / 60.0);
        glFinish();
    }
}
BENCHMARK(BM_GentleCalmFrame)->Unit(benchmark::kMillisecond);

// A black and a white picture in turn at 60 frames a second: once the budget is spent, every frame
// is mixed with the last output and drawn back.
static void BM_GentleStrobeFrame(benchmark::State &state)
{
    double t = 2000.0;
    float black[4] = {0.0f, 0.0f, 0.0f, 1.0f}, white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    vortBenchFrameTarget();
    vortSetRenderTarget(nullptr);
    bool bright = false;
    for (auto _ : state) {
        state.PauseTiming();
        vortFillScreen((bright = !bright) ? white : black, 0);
        glFinish();
        state.ResumeTiming();
        vortLimitFlashes(t += 1.0 / 60.0);
        glFinish();
    }
}
BENCHMARK(BM_GentleStrobeFrame)->Unit(benchmark::kMillisecond);
