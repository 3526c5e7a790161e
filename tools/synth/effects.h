// Whole-bus effects of the music generator: room reverb, ping-pong echo and kick ducking.
#pragma once

#include "tools/synth/dsp.h"

#include <vector>

// Adds a dark room built from parallel combs and series all-passes (different lengths per side).
void addReverb(const Bus &send, Bus *out, float gain);
// Echo that alternates sides, `delayFrames` apart, each repeat `feedback` times the last.
void applyPingPong(Bus *bus, long delayFrames, float feedback, float wet);
// Ducks the bus after every kick start: the gain dips by `depth` and recovers with time constant
// `recovery` seconds, the pumping of the mix.
void applyDucking(Bus *bus, const std::vector<long> &kicks, float depth, double recovery);
