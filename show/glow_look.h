// How the glow looks at each moment of the show: the blur's ring, the tint and its gain, the chain
// position the glow is added from and its brightness. Pure values of the music position t
// (patterns, 32-bit float), the pump and the four lowest spectrum bins s[0..3]; no GL. The chain,
// the blur and the composite that draw a GlowLook are effects/glow.cpp.
#pragma once

#include "effects/glow.h"

// The glow of moment t: a ring of five taps two texels out, no square pass, the tint of
// showGlowColour, added at full brightness from showGlowLevel.
GlowLook showGlowLook(float t, float pump, float flash, const float *s, bool gentle = false);
// The first-level tint of the glow chain, gain and end ramp included (four floats).
void showGlowColour(float t, float pump, float flash, const float *s, float colour[4], bool gentle = false);
// The gain G of the glow, bursts and flash included; with reduced flashing (gentle) the bursts
// and the flashes' glow are softened, and outside them a gentle gain is the normal one.
float showGlowGain(float t, float flash, const float *s, bool gentle = false);
// The chain position the glow is added from.
float showGlowLevel(float t, float pump);
