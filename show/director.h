// The timeline director: builds every frame of the show from the music position.
#pragma once

// Patterns of music time since the previous frame (negative after a backward seek, 0 while the
// music stands still); the fire and smoke read it.
extern float showTimeStep;
// The flash level of the current frame; both scenes read it.
extern float flashLevel;

void drawShowFrame();
