// How long a shader edit takes to reach the picture in the author's preview: the source written
// to disk, then one frame of the show at 800 x 600 (16:9) that polls the watch, rebuilds the
// program into its slot and draws with it, finished by glFinish. Beside it, the same frame when
// nothing changed. Runs in a scratch copy of glsl/ (data/ linked), so the build's tree is untouched.
#include "app/display.h"
#include "app/watch.h"
#include "audio/music.h"
#include "host/startup.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "show/assets.h"
#include "show/life_cycle.h"
#include "show/music_track.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

static std::string sharpenSource;

// The show loaded once at 800 x 600, its clock standing in the loop the preview is tried with.
static void openShow()
{
    static bool open = false;
    if (open)
        return;
    std::string runtime = getcwd(nullptr, 0);
    char folder[] = "/tmp/vort_reload_bench_XXXXXX";
    if (!mkdtemp(folder))
        abort();
    std::string copy = "cp -r '" + runtime + "/glsl' '" + folder + "/glsl' && ln -s '" + runtime + "/data' '" +
                       folder + "/data'";
    if (system(copy.c_str()) != 0 || chdir(folder) != 0)
        abort();
    std::stringstream text;
    text << std::ifstream("glsl/sharpen.fs").rdbuf();
    sharpenSource = text.str();
    vortDisplay.aspect = 16.0f / 9.0f;
    vortDisplay.letterbox = 1.0f;
    openTestContext(800, 600);
    loadShowAssets();
    vortShowStarted = 1;
    vortResetState(vortBlack);
    vortMusicUseVirtualOutput();
    vortMusicPlay(VORT_MUSIC_FILE, VORT_MUSIC_BPM, 1);
    vortMusicSetVirtualPosition(12.2 * 16.0 / VORT_MUSIC_BPM * 60000.0);
    vortWatchFolders({{"glsl", "glsl", false}, {"data", "data", false}});
    open = true;
}

static void BM_ShaderEditToFrame(benchmark::State &state)
{
    openShow();
    long edit = 0;
    for (auto _ : state) {
        int before = progSharpen;
        // A real edit every time: the same filter with a changed comment, so the picture stays.
        std::ofstream("glsl/sharpen.fs") << sharpenSource << "// edit " << ++edit << "\n";
        vortDrawAuthorFrame();
        glFinish();
        if (progSharpen == before)
            state.SkipWithError("the edit did not replace the program");
    }
}
BENCHMARK(BM_ShaderEditToFrame)->Unit(benchmark::kMillisecond);

static void BM_FrameWithNothingChanged(benchmark::State &state)
{
    openShow();
    for (auto _ : state) {
        vortDrawAuthorFrame();
        glFinish();
    }
}
BENCHMARK(BM_FrameWithNothingChanged)->Unit(benchmark::kMillisecond);

// The reload alone: the edit written, the watch polled and the program rebuilt, without a frame.
static void BM_ShaderEditReloadOnly(benchmark::State &state)
{
    openShow();
    long edit = 0;
    for (auto _ : state) {
        std::ofstream("glsl/sharpen.fs") << sharpenSource << "// reload " << ++edit << "\n";
        if (vortWatchPoll(reloadShowFile) != 1)
            state.SkipWithError("the edit was not seen");
        glFinish();
    }
}
BENCHMARK(BM_ShaderEditReloadOnly)->Unit(benchmark::kMillisecond);
