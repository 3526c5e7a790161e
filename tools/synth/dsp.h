// Signal building blocks of the music generator: stereo buses, deterministic noise, band-limited
// oscillators and a state-variable filter. Plain C++ with no outside library.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SYNTH_RATE = 44100;
constexpr double SYNTH_PI = 3.14159265358979323846;

// A stereo signal the length of the song; writes past either end are dropped.
struct Bus {
    std::vector<float> left, right;
    explicit Bus(long frames = 0) : left(frames), right(frames) {}
    long frames() const { return (long)left.size(); }
    void add(long i, float l, float r)
    {
        if (i >= 0 && i < frames()) {
            left[i] += l;
            right[i] += r;
        }
    }
    void mix(const Bus &other, float gain);
};

// xorshift noise in -1..1: the same seed always gives the same sound.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float)((double)state / 2147483648.0 - 1.0);
    }
};

// Sawtooth with polyBLEP edges; phase runs 0..1 and advances by hz / SYNTH_RATE per sample.
struct Saw {
    double phase = 0.0;
    float next(double hz);
};

// Zero-delay-feedback state-variable filter (stable under fast cutoff sweeps). tune() costs a
// tangent, so sweeping voices retune every few samples rather than every sample.
struct Svf {
    float g = 0.0f, k = 2.0f, a1 = 1.0f;
    float s1 = 0.0f, s2 = 0.0f;
    float low = 0.0f, band = 0.0f, high = 0.0f;
    void tune(float cutoffHz, float resonance);
    void run(float x);
};

double midiHz(double note);
// Gentle saturation that keeps small signals linear and never exceeds +-1.
float softClip(float x);
// Sample index of a position in beats at the song's tempo.
long beatFrame(double beats);
constexpr double SYNTH_BPM = 169.0;
