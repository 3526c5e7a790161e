// Developer keys acting on the music clock and the quit counter; every picture follows the clock.
// F1 turns the author's overlay on and off.
#include "host/keys.h"

#include "app/run_state.h"
#include "app/window.h"
#include "audio/music.h"
#include "host/hud.h"

#include <cmath>

// Live: jump to the start of the pattern before or after the one playing (never before 0).
// Frozen: step the frozen position by one fine step.
static void stepPattern(int direction)
{
    if (vortFreezeTime != 0.0f) {
        vortFreezeClock(vortFreezeTime + direction * VORT_FREEZE_STEP);
        return;
    }
    int target = (int)std::floor(vortMusicTime()) + direction;
    vortMusicSeek((float)(target < 0 ? 0 : target));
}

void vortDeveloperKey(VortKey key)
{
    switch (key) {
    case VORT_KEY_PAUSE:
        vortFreezeClock(vortFreezeTime == 0.0f ? vortMusicTime() : 0.0f);
        break;
    case VORT_KEY_ESCAPE:
        vortQuit += 1;
        break;
    case VORT_KEY_PAGE_UP:
        stepPattern(-1);
        break;
    case VORT_KEY_PAGE_DOWN:
        stepPattern(1);
        break;
    case VORT_KEY_HOME:
        vortMusicSeek(0.0f);
        break;
    case VORT_KEY_F1:
        vortHudOn = !vortHudOn;
        break;
    case VORT_KEY_OTHER:
        break;
    }
}
