// The instruments of the show's track. Each call renders one note into a bus from a start frame;
// the seed picks the noise, so the same call always adds the same sound.
#pragma once

#include "tools/synth/dsp.h"

#include <vector>

// Punchy kick: a pitch-swept sine settling near 41 Hz with a 125 Hz knock, short enough that the
// low end is quiet again before the next beat.
void addKick(Bus *bus, long start, float gain);
// Bass note: two detuned saws through an enveloped low-pass plus a sine sub.
void addBass(Bus *bus, long start, long length, double note, float gain, float cutoffHz);
// Hi-hat: high-passed noise; `decay` in seconds, `pan` -1 (left) to 1 (right).
void addHat(Bus *bus, long start, float gain, float decay, float pan, uint32_t seed);
// Clap: three quick band-passed noise bursts and a tail over a short tone.
void addClap(Bus *bus, long start, float gain, uint32_t seed);
// Pad chord: three detuned saws per note spread across the stereo field through a slowly moving
// low-pass; attack and release are long, so chords overlap.
void addPad(Bus *bus, long start, long length, const std::vector<int> &notes, float gain, float cutoffHz);
// Plucked arpeggio note with a snapping filter envelope.
void addPluck(Bus *bus, long start, long length, double note, float gain, float cutoffHz, float pan);
// Sustained lead with delayed vibrato.
void addLead(Bus *bus, long start, long length, double note, float gain);
// Noise riser: a resonant band-pass sweeping up over `length` while growing louder.
void addRiser(Bus *bus, long start, long length, float gain, uint32_t seed);
// Crash cymbal: bright noise with a long tail.
void addCrash(Bus *bus, long start, float gain, uint32_t seed);
// Sub drop: a falling sine under an impact.
void addSubDrop(Bus *bus, long start, float gain);
