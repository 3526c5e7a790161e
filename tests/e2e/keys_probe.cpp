// vort-keys-probe: the show's own window, music and frame loop around a frame that only reads the
// music clock, as every frame of the show does; it prints the frozen position whenever that
// changes, so the end-to-end test of the developer keys can follow it. Windowed, desktop mode.
#include "app/run_tree.h"
#include "app/window.h"
#include "audio/music.h"
#include "host/startup.h"
#include "render/screen_quads.h"
#include "show/music_track.h"

#include <GL/gl.h>
#include <cstdio>

static float reported = 0.0f;

static void readClock()
{
    vortMusicTime();
    glClear(GL_COLOR_BUFFER_BIT);
    if (vortFreezeTime != reported) {
        reported = vortFreezeTime;
        printf("frozen %.9g\n", reported);
        fflush(stdout);
    }
}

int main(int, char **)
{
    vortFindRunTree(nullptr, nullptr);
    vortSetDefaults();
    vortDisplay.fullscreen = 0;
    vortOpenDisplay();
    vortShowStarted += 1;
    vortMusicPlay(vortFindFile(VORT_MUSIC_FILE).c_str(), VORT_MUSIC_BPM, 0);
    vortFrameLoop(readClock);
    vortMusicStop();
    vortCloseWindow();
    return 0;
}
