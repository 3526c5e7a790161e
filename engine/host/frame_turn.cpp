// The frame's turn both programs take.
#include "host/frame_turn.h"

#include "app/frame_stages.h"
#include "app/timer.h"
#include "render/picture_scale.h"

#include <GL/gl.h>

// When the last presented turn's present ended; 0 before the first.
static double lastPresent = 0.0;

VortTurnTimes vortTakeFrameTurn(const VortFrameSteps &turn)
{
    vortSetPictureScale(vortScaleRunScale(*turn.scale));
    VortTurnTimes times;
    times.scale = vortPictureScale;
    times.start = vortSeconds();
    turn.draw();
    // The timeline (vort --timeline) waits for the renderer here too, to tell that wait from the
    // present's copy.
    vortEnterStage(VORT_STAGE_FINISH);
    if ((turn.scale->automatic && turn.presentWaits) || vortStageClock.on)
        glFinish();
    double drawn = vortSeconds();
    vortEnterStage(VORT_STAGE_PRESENT);
    if (turn.handOn)
        turn.handOn();
    if (turn.present)
        turn.present();
    times.end = vortSeconds();
    vortEndStageFrame(times.scale);
    double since = lastPresent > 0.0 ? lastPresent : times.start;
    if (turn.present)
        lastPresent = times.end;
    double cost = turn.presentWaits ? drawn - times.start : times.end - since;
    vortScaleRunFrame(turn.scale, (float)(cost * 1000.0));
    if (turn.stats)
        vortCountFrame(turn.stats, times.scale, times.start, times.end);
    return times;
}
