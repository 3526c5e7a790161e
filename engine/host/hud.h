// The author's overlay: the position in patterns and beats, frames per second over the last
// second, the picture scale, live or frozen, and the loop, in small text in the top-left corner
// of the window. Drawn last over a finished frame, so the frame itself is the same whether it is
// on or off; only the show draws it, never vort-capture.
#pragma once

#include <string>

// The overlay's font, not one of the show's files: Debian's DejaVu Sans Mono (fonts-dejavu-core);
// on Windows the copy beside the program. Read from vortProgramFile(vortOverlayFont).
extern const char *const vortOverlayFont;

// On or off; F1 toggles it, --hud turns it on from the start.
extern int vortHudOn;

// Counts the frame just drawn towards the frame rate and, when the overlay is on, draws it over
// the window picture, leaving the GL state as it found it. `position` is the one the frame was
// drawn at: the clock may have moved on, or wrapped at the loop's end, while it was drawn. The
// font is read at the first use.
void vortDrawHud(float position);

// Saves the GL state an overlay changes and sets up drawing over the whole window in pixels from
// its top-left corner: blended, no depth test, texturing only on unit 0 (off until enabled).
// vortEndOverlay puts back everything vortBeginOverlay saved.
void vortBeginOverlay(int *activeUnit);
void vortEndOverlay(int activeUnit);

// ---- Internal ----------------------------------------------------------------------------------
// The overlay's own steps, declared for its tests.
// The overlay's lines for a position in patterns (16 beats each), the frame rate, the picture
// scale, the state of the clock and the loop (off when loopEnd is 0).
std::string vortHudText(float position, bool frozen, int framesPerSecond, float scale, float loopStart,
                        float loopEnd);
// Counts a frame drawn now (vortTicks) and returns the frames drawn within the last second.
int vortHudCountFrame();
