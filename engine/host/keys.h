// The developer keys: Escape ends the show, Pause freezes the clock, Page Up / Page Down and Home
// seek or step the frozen position, F1 toggles the author's overlay.
#pragma once

#include "app/window.h"

// Fine step of the frozen position: a sixteenth of a beat.
constexpr float VORT_FREEZE_STEP = 1.0f / 256.0f;

// Handles one key press; keys without a meaning here are ignored.
void vortDeveloperKey(VortKey key);
