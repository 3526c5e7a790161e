// The run state every layer may raise: the request to end the show. A plain global with no
// dependencies, so the music layer and the window handler reach it without the startup order.
#pragma once

#include <atomic>

// Only ever incremented: by the quit event, Escape and the music's end (from the audio thread).
// The frame loop ends when it is nonzero.
extern std::atomic<int> vortQuit;
