// Loading progress: each creation call of the loaders (textures, meshes, video clips) reports one
// finished step here. The loaders know nothing of what shows it; the startup order points the
// report at the loading bar (render/screen_quads.h) before the first load.
#pragma once

// What a step is reported to; null reports nothing.
typedef int (*VortProgressFunction)();
extern VortProgressFunction vortLoadProgress;

// Reports one finished creation call.
void vortLoadStepDone();
