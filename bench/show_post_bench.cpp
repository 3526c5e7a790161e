// The post-processing of one show frame at 1024 x 768 (4:3, letterboxed), step by step: the
// frame copy, the sharpen pass, the colour split, the vignette, the glow blur and the glow add.
// Each iteration ends with glFinish, so the time is the renderer's, not the queue's.
#include "bench/show_fixture.h"
#include "effects/glow.h"
#include "host/startup.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "show/assets.h"
#include "show/director.h"
#include "show/glow_look.h"
#include "show/timeline.h"
#include "tests/support/gl_context.h"
#include "texture/render_to_texture.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

// A picture in the frame target to work on: a slide over the whole frame.
static Texture *preparedFrame()
{
    Texture *target = vortBenchFrameTarget();
    vortSetRenderTarget(target);
    vortDrawSlide(slideTex[3], 1.0f, 0);
    vortGrabScreen(target);
    glFinish();
    return target;
}

static void BM_Grab(benchmark::State &state)
{
    Texture *target = preparedFrame();
    for (auto _ : state) {
        vortGrabScreen(target);
        glFinish();
    }
}
BENCHMARK(BM_Grab)->Unit(benchmark::kMillisecond);

// The screen passes' values at pattern 5 in silence, stretched by 0.1.
static ShowScreenPasses stretchedPasses()
{
    const float silence[4] = {};
    ShowScreenPasses passes = showScreenPasses(5.0f, silence);
    passes.stretch = 0.1f;
    return passes;
}

static void BM_Sharpen(benchmark::State &state)
{
    Texture *target = preparedFrame();
    for (auto _ : state) {
        drawSharpenPass(target, stretchedPasses());
        glFinish();
    }
}
BENCHMARK(BM_Sharpen)->Unit(benchmark::kMillisecond);

static void BM_ColourSplit(benchmark::State &state)
{
    Texture *target = preparedFrame();
    for (auto _ : state) {
        drawColourSplit(target, stretchedPasses());
        glFinish();
    }
}
BENCHMARK(BM_ColourSplit)->Unit(benchmark::kMillisecond);

static void BM_Vignette(benchmark::State &state)
{
    preparedFrame();
    for (auto _ : state) {
        drawVignette();
        glFinish();
    }
}
BENCHMARK(BM_Vignette)->Unit(benchmark::kMillisecond);

// The show's glow at a calm moment of the second section: pump 0.3, a quiet spectrum.
static GlowLook calmGlow()
{
    const float quiet[4] = {0.2f, 0.2f, 0.2f, 0.2f};
    return showGlowLook(16.0f, 0.3f, 0.0f, quiet);
}

static void BM_GlowBlur(benchmark::State &state)
{
    Texture *target = preparedFrame();
    const GlowLook look = calmGlow();
    for (auto _ : state) {
        vortSetRenderTarget(target);
        vortGlowBlur(glowChain, look.squarePasses, look.radius, look.taps, look.tint);
        glFinish();
    }
}
BENCHMARK(BM_GlowBlur)->Unit(benchmark::kMillisecond);

static void BM_GlowAdd(benchmark::State &state)
{
    preparedFrame();
    const GlowLook look = calmGlow();
    vortSetRenderTarget(nullptr);
    for (auto _ : state) {
        vortGlowAdd(glowChain, look.alpha, look.level, 0);
        glFinish();
    }
}
BENCHMARK(BM_GlowAdd)->Unit(benchmark::kMillisecond);
