// Oscillator, filter and helper maths of the music generator.
#include "tools/synth/dsp.h"

#include <algorithm>
#include <cmath>

// Only frames that both buses have are summed, so a shorter bus leaves the rest of this one
// unchanged.
void Bus::mix(const Bus &other, float gain)
{
    long n = std::min(frames(), other.frames());
    for (long i = 0; i < n; i++) {
        left[i] += gain * other.left[i];
        right[i] += gain * other.right[i];
    }
}

// The polyBLEP residual removes most of the aliasing of the saw's jump.
static double polyBlep(double t, double dt)
{
    // At phase 0 the residual is -1, so the saw reads 0, halfway through its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

float Saw::next(double hz)
{
    double dt = hz / SYNTH_RATE;
    double value = 2.0 * phase - 1.0 - polyBlep(phase, dt);
    phase += dt;
    // One subtraction is enough because hz stays below SYNTH_RATE, which keeps dt under 1.
    if (phase >= 1.0)
        phase -= 1.0;
    return (float)value;
}

void Svf::tune(float cutoffHz, float resonance)
{
    // The clamp stops at 19845 Hz, short of the tangent's pole at half the sample rate.
    g = (float)std::tan(SYNTH_PI * std::clamp(cutoffHz, 10.0f, 0.45f * SYNTH_RATE) / SYNTH_RATE);
    k = 2.0f - 2.0f * std::min(resonance, 0.98f);
    a1 = 1.0f / (1.0f + g * (g + k));
}

void Svf::run(float x)
{
    float v3 = x - s2;
    band = a1 * s1 + g * a1 * v3;
    low = s2 + g * band;
    s1 = 2.0f * band - s1;
    s2 = 2.0f * low - s2;
    high = x - k * band - low;
}

double midiHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float softClip(float x)
{
    return std::tanh(x);
}

long beatFrame(double beats)
{
    // Round the whole position, not a beat length: 3 beats give 46970 frames, while three rounded
    // beats would give 46971.
    return std::lround(beats * 60.0 / SYNTH_BPM * SYNTH_RATE);
}
