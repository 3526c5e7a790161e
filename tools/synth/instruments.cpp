// Note rendering of the music generator's instruments, from the oscillators and filters of dsp.h.
#include "tools/synth/instruments.h"

#include <algorithm>
#include <cmath>

// Filters are retuned this often; sweeps stay smooth and tangents stay cheap.
constexpr int RETUNE_FRAMES = 16;

// Frames of a note that fall inside the bus.
static long framesInside(const Bus *bus, long start, long length)
{
    // A start past the end gives zero frames. A negative start still counts its early frames,
    // which Bus::add then drops, so the note keeps its timing.
    return std::max(0L, std::min(length, bus->frames() - start));
}

static double seconds(long frames)
{
    return (double)frames / SYNTH_RATE;
}

// Attack-decay envelope with a short linear release after `length`; zero beyond it.
static float noteEnvelope(double t, double attack, double decay, double length, double release)
{
    // The decay runs from the end of the attack whatever the note's length, and the release scales
    // the level reached by then, so there is no step at `length`.
    float a = t < attack ? (float)(t / attack) : (float)std::exp(-(t - attack) / decay);
    if (t > length)
        a *= (float)std::max(0.0, 1.0 - (t - length) / release);
    return a;
}

void addKick(Bus *bus, long start, float gain)
{
    long n = framesInside(bus, start, (long)(0.28 * SYNTH_RATE));
    double phase = 0.0;
    // Seeding from the start frame gives kicks at different positions their own click, while a
    // repeated render stays identical.
    Noise noise((uint32_t)start * 2654435761u);
    for (long i = 0; i < n; i++) {
        double t = seconds(i);
        // The pitch falls from 190 Hz towards 40 Hz, so the phase is summed frame by frame;
        // multiplying the current pitch by t would bend the sweep wrongly.
        phase += (40.0 + 150.0 * std::exp(-t / 0.022)) / SYNTH_RATE;
        // Full level for 25 ms, then a fast fall: the low end clears well before the offbeat.
        double amp = t < 0.025 ? std::min(1.0, t / 0.001) : std::exp(-(t - 0.025) / 0.045);
        float body = (float)(std::sin(2.0 * SYNTH_PI * phase) * amp);
        float knock = 0.35f * (float)(std::sin(2.0 * SYNTH_PI * 125.0 * t) * std::exp(-t / 0.03));
        // The beater's push: a one-sided swell held for 50 ms that carries the kick below 40 Hz,
        // so the lowest spectrum bin follows the kick whatever the phase of its body.
        float push = 0.45f * (float)(std::min(1.0, t / 0.004) * (t < 0.05 ? 1.0 : std::exp(-(t - 0.05) / 0.015)));
        float click = 0.08f * noise.next() * (float)std::exp(-t / 0.0015);
        // The three low parts are saturated together, which holds their sum within 1 however they
        // line up. The click joins after that, so the saturation does not swallow it.
        float s = gain * (softClip(1.5f * (body + knock + push)) + click);
        bus->add(start + i, s, s);
    }
}

namespace {
// Two detuned saws through a low-pass whose cutoff falls from (base + swing) times the note's
// cutoff to base times it, over an optional sine sub: the bass and the pluck differ only here.
struct SawVoice {
    // The detunes are frequency ratios and the times are in seconds. The initialisers below are
    // positional, so a new or moved field has to be matched in both voices.
    double detuneA, detuneB;
    float filterBase, filterSwing;
    double filterTime;
    float resonance;
    double attack, decay, release;
    float filterLevel, subLevel;
};

// With a cutoff of 400 Hz the bass filter opens at 3.0 times that, 1200 Hz, and closes towards 200
// Hz.
const SawVoice BASS_VOICE = {1.004, 0.996, 0.5f, 2.5f, 0.04, 0.45f, 0.003, 0.12, 0.015, 0.7f, 0.6f};
const SawVoice PLUCK_VOICE = {1.0, 1.006, 0.4f, 3.0f, 0.05, 0.6f, 0.002, 0.18, 0.02, 1.0f, 0.0f};
}

static void addSawVoice(Bus *bus, long start, long length, double note, float gain, float cutoffHz,
                        const SawVoice &voice, float leftGain, float rightGain)
{
    // The release is rendered beyond `length`, so a note overlaps whatever starts right after it.
    long n = framesInside(bus, start, length + (long)(voice.release * SYNTH_RATE));
    double hz = midiHz(note);
    Saw a, b;
    Svf filter;
    for (long i = 0; i < n; i++) {
        double t = seconds(i);
        // Frame 0 always retunes, so the filter never runs on its default coefficients.
        if (i % RETUNE_FRAMES == 0)
            filter.tune(cutoffHz * (voice.filterBase + voice.filterSwing * (float)std::exp(-t / voice.filterTime)),
                        voice.resonance);
        filter.run(0.5f * (a.next(hz * voice.detuneA) + b.next(hz * voice.detuneB)));
        // The sub takes the note's own pitch, not a detuned one, and since that pitch is constant,
        // hz * t serves as its phase without an accumulator.
        float sub = voice.subLevel != 0.0f ? (float)std::sin(2.0 * SYNTH_PI * hz * t) : 0.0f;
        float s = gain * noteEnvelope(t, voice.attack, voice.decay, seconds(length), voice.release)
            * (voice.filterLevel * filter.low + voice.subLevel * sub);
        bus->add(start + i, s * leftGain, s * rightGain);
    }
}

void addBass(Bus *bus, long start, long length, double note, float gain, float cutoffHz)
{
    addSawVoice(bus, start, length, note, gain, cutoffHz, BASS_VOICE, 1.0f, 1.0f);
}

void addHat(Bus *bus, long start, float gain, float decay, float pan, uint32_t seed)
{
    // After six decay times the envelope is down to about 0.25 percent of `gain`, low enough to
    // stop without a click.
    long n = framesInside(bus, start, (long)(decay * 6.0 * SYNTH_RATE));
    Noise noise(seed);
    Svf filter;
    filter.tune(7500.0f, 0.3f);
    // One multiplication per frame replaces an exponential; after `decay` seconds the level is 1/e
    // of `gain`.
    const float fall = (float)std::exp(-1.0 / (decay * SYNTH_RATE));
    float env = gain;
    for (long i = 0; i < n; i++, env *= fall) {
        filter.run(noise.next());
        float s = env * filter.high;
        // The two sides add up to s: the centre puts half on each, and a pan of 1 puts all of it
        // on the right.
        bus->add(start + i, s * (1.0f - pan) * 0.5f, s * (1.0f + pan) * 0.5f);
    }
}

void addClap(Bus *bus, long start, float gain, uint32_t seed)
{
    long n = framesInside(bus, start, (long)(0.5 * SYNTH_RATE));
    // Separate seeds make the two sides unrelated noise, which is what gives the clap its width;
    // the tone below is the same on both and stays in the centre.
    Noise noiseL(seed), noiseR(seed ^ 0x9e3779b9u);
    Svf left, right;
    left.tune(1300.0f, 0.45f);
    right.tune(1500.0f, 0.45f);
    for (long i = 0; i < n; i++) {
        double t = seconds(i);
        // Three bursts 11 ms apart, then the room.
        double burst = std::fmod(t, 0.011);
        float env = t < 0.033 ? (float)std::exp(-burst / 0.004) : (float)std::exp(-(t - 0.033) / 0.11);
        float tone = 0.4f * (float)(std::sin(2.0 * SYNTH_PI * 185.0 * t) * std::exp(-t / 0.04));
        left.run(noiseL.next());
        right.run(noiseR.next());
        bus->add(start + i, gain * (env * 1.6f * left.band + tone), gain * (env * 1.6f * right.band + tone));
    }
}

void addPad(Bus *bus, long start, long length, const std::vector<int> &notes, float gain, float cutoffHz)
{
    const double attack = 1.0, release = 1.6;
    long n = framesInside(bus, start, length + (long)(release * SYNTH_RATE));
    double len = seconds(length);
    for (size_t v = 0; v < notes.size(); v++) {
        double hz = midiHz(notes[v]);
        Saw low, mid, high;
        Svf left, right;
        // Each voice starts its saws at different phases so chords do not click in together.
        low.phase = 0.13 * v;
        mid.phase = 0.41 + 0.07 * v;
        high.phase = 0.77 - 0.11 * v;
        for (long i = 0; i < n; i++) {
            double t = seconds(i);
            if (i % RETUNE_FRAMES == 0) {
                // The cutoff swings 35 percent either way about nine seconds per cycle, so 1000 Hz
                // moves between 650 and 1350 Hz. Shifting each voice by 0.7 s keeps the notes of a
                // chord from brightening in step.
                float sweep = cutoffHz * (1.0f + 0.35f * (float)std::sin(2.0 * SYNTH_PI * 0.11 * (t + 0.7 * v)));
                left.tune(sweep, 0.35f);
                right.tune(sweep * 1.07f, 0.35f);
            }
            // The outer saws sit about 8 cents below and above the note. The low one goes left,
            // the high one right and the middle one to both, so the chord is wide but keeps a
            // centre.
            float a = low.next(hz * 0.9954), b = mid.next(hz), c = high.next(hz * 1.0046);
            left.run(a + 0.6f * b);
            right.run(c + 0.6f * b);
            // Attack and release multiply, so a chord shorter than the one-second attack fades
            // from the level it had reached. Each note adds at full `gain`, so bigger chords are
            // louder.
            float env = gain * (float)(std::min(t / attack, 1.0) * (t > len ? std::max(0.0, 1.0 - (t - len) / release) : 1.0));
            bus->add(start + i, env * left.low, env * right.low);
        }
    }
}

void addPluck(Bus *bus, long start, long length, double note, float gain, float cutoffHz, float pan)
{
    // Panning is linear as in addHat, so a centred pluck has half its level on each side.
    addSawVoice(bus, start, length, note, gain, cutoffHz, PLUCK_VOICE, (1.0f - pan) * 0.5f, (1.0f + pan) * 0.5f);
}

void addLead(Bus *bus, long start, long length, double note, float gain)
{
    const double release = 0.3;
    long n = framesInside(bus, start, length + (long)(release * SYNTH_RATE));
    double len = seconds(length);
    Saw a, b, c;
    Svf left, right;
    left.tune(2200.0f, 0.3f);
    right.tune(2400.0f, 0.3f);
    for (long i = 0; i < n; i++) {
        double t = seconds(i);
        // The vibrato is absent for the first 0.25 s, grows to full depth by 0.75 s and then bends
        // the pitch by 0.6 percent, about 10 cents, either way. The saws accumulate their own
        // phase, so the changing pitch causes no jumps.
        double vibrato = 1.0 + 0.006 * std::min(1.0, std::max(0.0, t - 0.25) * 2.0) * std::sin(2.0 * SYNTH_PI * 5.2 * t);
        double hz = midiHz(note) * vibrato;
        float x = a.next(hz * 0.995), y = b.next(hz), z = c.next(hz * 1.005);
        left.run(x + 0.5f * y);
        right.run(z + 0.5f * y);
        float env = gain * (float)(std::min(t / 0.03, 1.0) * (t > len ? std::max(0.0, 1.0 - (t - len) / release) : 1.0));
        bus->add(start + i, env * left.low, env * right.low);
    }
}

void addRiser(Bus *bus, long start, long length, float gain, uint32_t seed)
{
    long n = framesInside(bus, start, length);
    Noise noiseL(seed), noiseR(seed + 77u);
    Svf left, right;
    for (long i = 0; i < n; i++) {
        // A length of zero leaves n at 0, so this division is not reached.
        float x = (float)i / (float)length;
        if (i % RETUNE_FRAMES == 0) {
            // Equal times raise the cutoff by equal ratios: 200 Hz at the start, about 1265 Hz
            // halfway and 8000 Hz at the end, which sounds like a steady climb.
            float cutoff = 200.0f * std::pow(40.0f, x);
            left.tune(cutoff, 0.75f);
            right.tune(cutoff * 1.1f, 0.75f);
        }
        left.run(noiseL.next());
        right.run(noiseR.next());
        // Squaring holds the noise back, with a quarter of `gain` at the midpoint. There is no
        // release: it stops at its loudest, where the next section comes in.
        float env = gain * x * x;
        bus->add(start + i, env * left.band, env * right.band);
    }
}

void addCrash(Bus *bus, long start, float gain, uint32_t seed)
{
    long n = framesInside(bus, start, (long)(3.5 * SYNTH_RATE));
    Noise noiseL(seed), noiseR(seed * 31u + 7u);
    Svf left, right;
    left.tune(4800.0f, 0.2f);
    right.tune(5200.0f, 0.2f);
    for (long i = 0; i < n; i++) {
        double t = seconds(i);
        left.run(noiseL.next());
        right.run(noiseR.next());
        // A fast decay carries the strike and a slow one the wash; their weights add up to 1. At
        // the 3.5 s cut the slow part is below 1 percent.
        float env = gain * (float)(std::min(t / 0.002, 1.0) * (0.6 * std::exp(-t / 0.08) + 0.4 * std::exp(-t / 0.9)));
        bus->add(start + i, env * left.high, env * right.high);
    }
}

void addSubDrop(Bus *bus, long start, float gain)
{
    long n = framesInside(bus, start, (long)(2.5 * SYNTH_RATE));
    double phase = 0.0;
    for (long i = 0; i < n; i++) {
        double t = seconds(i);
        // The pitch glides from 98 Hz towards 28 Hz, summed as a phase for the same reason as in
        // addKick.
        phase += (28.0 + 70.0 * std::exp(-t / 0.5)) / SYNTH_RATE;
        float s = gain * (float)(std::sin(2.0 * SYNTH_PI * phase) * std::min(t / 0.005, 1.0) * std::exp(-t / 0.8));
        bus->add(start + i, s, s);
    }
}
