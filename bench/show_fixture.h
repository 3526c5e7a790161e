// The show's assets loaded once at the capture tool's default mode (1024 x 768, 4:3), for the
// benchmarks that draw whole scenes or post-processing steps.
#pragma once

#include "render/texture.h"

// Opens the context and loads every asset on the first call; returns level 0 of the glow chain,
// the frame target the director draws into.
Texture *vortBenchFrameTarget();
