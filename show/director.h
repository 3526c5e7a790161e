// The timeline director: builds every frame of the show from the music position and spectrum.
// Relies on the asset slots, the two scenes, the screen quads, the sharpen program and the glow.
#pragma once

#include "particles/fire.h"

// The show's named state, which the director alone writes at the start of every frame; read-only
// names for everyone else. The music position of the previous frame, in patterns (0 at start),
// and the flash level of the current frame, which both scenes read. showTimeStep, the patterns of
// music time since the previous frame, is the fire's own (particles/fire.h); the director stores
// it too.
extern const float &showPrevTime;
extern const float &flashLevel;

struct Texture;
struct ShowScreenPasses;

// One whole frame into the back buffer at the music's position; the caller presents it.
void drawShowFrame();
// The same at music position t, in patterns.
void drawShowFrameAt(float t);

// The post-processing of the frame copied into target, each over the current picture, with the
// frame's values: the copy drawn back through the sharpen program and stretched; blue, green and
// red copies added over it, the green and red ones pulled apart; the vignette mask multiplied once
// upright and once mirrored top to bottom.
void drawSharpenPass(Texture *target, const ShowScreenPasses &passes);
void drawColourSplit(Texture *target, const ShowScreenPasses &passes);
void drawVignette();
// The screen passes of a frame drawn into target: sharpen, colour split and vignette, into the
// glow chain's first level. The reference path copies target and draws the passes over the copy;
// the fast path draws them from target (texScreen) straight into that level.
void drawScreenPasses(Texture *target, const ShowScreenPasses &passes);

// ---- Internal ----------------------------------------------------------------------------------
// Sets the flash level the scenes read, for a scene drawn outside a frame (tests, benchmarks).
void showSetFlashLevel(float flash);
