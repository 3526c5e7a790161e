// The show's own steps on the engine: its assets behind the loading bar (11-13 in
// ARCHITECTURE.md), and each frame with the author's reloading and overlay.
#include "show/life_cycle.h"

#include "app/frame_stages.h"
#include "app/watch.h"
#include "app/window.h"
#include "audio/music.h"
#include "host/hud.h"
#include "render/render_state.h"
#include "show/assets.h"
#include "show/director.h"

void vortLoadShow()
{
    loadShowAssets();
    vortResetState(vortBlack);
    vortSwap();
}

void vortDrawAuthorFrame()
{
    vortEnterStage(VORT_STAGE_EVENTS);
    vortWatchPoll(reloadShowFile);
    vortEnterStage(VORT_STAGE_OTHER);
    float t = vortMusicTime();
    drawShowFrameAt(t);
    VortStageScope overlay(VORT_STAGE_OVERLAY);
    vortDrawHud(t);
}
