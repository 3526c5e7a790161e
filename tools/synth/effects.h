// Whole-bus effects of the music generator: room reverb, ping-pong echo and kick ducking.
#pragma once

#include "tools/synth/dsp.h"

#include <vector>

// Adds to `out` a dark room (parallel combs, series all-passes, different lengths per side) fed by
// `a` and `b` at their send levels. `out` may be one of them: each frame is read before it is
// written, so the room's own output never feeds back in.
void addReverb(Bus *out, const Bus &a, float sendA, const Bus &b, float sendB, float gain);
// Echo that alternates sides, `delayFrames` apart, each repeat `feedback` times the last.
void applyPingPong(Bus *bus, long delayFrames, float feedback, float wet);
// Ducks the bus after every kick start: the gain dips by `depth` and recovers with time constant
// `recovery` seconds, the pumping of the mix.
void applyDucking(Bus *bus, const std::vector<long> &kicks, float depth, double recovery);
