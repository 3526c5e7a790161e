// The show's assets for the benchmarks: the same context and loading as a capture at its defaults.
#include "bench/show_fixture.h"

#include "host/startup.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "show/assets.h"
#include "tests/support/gl_context.h"

Texture *vortBenchFrameTarget()
{
    static Texture *target = nullptr;
    if (!target) {
        openTestContext(1024, 768);
        vortDisplay.aspect = 4.0f / 3.0f;
        vortDisplay.letterbox = 0.75f;
        loadShowAssets();
        vortShowStarted = 1;
        vortResetState(vortBlack);
        target = &glowChain->levels[0];
    }
    return target;
}
