// The arrangement: which instrument plays what, beat by beat, in F minor. Intro [0, 12) of pads
// and a pulsing bass; the main part from 12 with a kick on every beat and an offbeat bass; a
// break [20.5, 21.5); a build-up to 26; impacts at 26, 28.25, 30.25 and 32.25; outro from 34.5.
#include "tools/synth/arrangement.h"

#include "tools/synth/effects.h"
#include "tools/synth/instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
struct Chord {
    int bass;
    std::vector<int> pad;
    int lead[2];
};

// Two patterns per turn of the progression, eight beats per chord; C major leans back to F minor.
const Chord CHORDS[4] = {
    {29, {53, 56, 60, 65}, {72, 68}},
    {37, {49, 53, 56, 61}, {77, 75}},
    {34, {53, 58, 61, 65}, {73, 72}},
    {36, {52, 55, 60, 64}, {76, 67}},
};

const double IMPACTS[] = {26.0, 28.25, 30.25, 32.25};

struct Song {
    long frames;
    // Kick, sub drops and bass stay dry; drums and effects duck a little; pads, arpeggio and
    // lead pump with the kick and carry the echo and the room.
    Bus low, drums, music;
    std::vector<long> kicks;
    explicit Song(long n) : frames(n), low(n), drums(n), music(n) {}
};
}

static long frameAt(double patterns)
{
    return beatFrame(patterns * 16.0);
}

static bool within(double p, double from, double to)
{
    return p >= from && p < to;
}

static const Chord &chordAt(double beat)
{
    return CHORDS[(long)(beat / 8.0) % 4];
}

// 0 at `from`, 1 at `to`, clamped.
static float ramp(double p, double from, double to)
{
    return (float)std::clamp((p - from) / (to - from), 0.0, 1.0);
}

static bool drumsPlay(double p)
{
    return within(p, 12.0, 20.5) || within(p, 21.5, 25.875) || within(p, 26.0, 35.5);
}

static void layKickAndBass(Song *song, int beat)
{
    double p = beat / 16.0;
    const Chord &chord = chordAt(beat);
    if (within(p, 0.0, 12.0)) {
        // The pulse of the intro: eighth notes whose filter opens towards the drop.
        float gain = 0.7f + 0.4f * ramp(p, 0.0, 4.0);
        float cutoff = 180.0f + 520.0f * ramp(p, 0.0, 12.0);
        for (double half : {0.0, 0.5})
            addBass(&song->low, beatFrame(beat + half), beatFrame(0.4), chord.bass, gain, cutoff);
        return;
    }
    if (!drumsPlay(p))
        return;
    song->kicks.push_back(beatFrame(beat));
    addKick(&song->low, beatFrame(beat), 2.0f);
    int octave = beat % 4 == 3 ? 12 : 0;
    float cutoff = within(p, 26.0, 35.5) ? 1000.0f : 750.0f;
    addBass(&song->low, beatFrame(beat + 0.5), beatFrame(0.3), chord.bass + octave, 0.42f, cutoff);
}

static void layDrums(Song *song, int beat)
{
    double p = beat / 16.0;
    bool intro = within(p, 4.0, 12.0);
    if (intro || drumsPlay(p)) {
        float gain = intro ? 0.1f + 0.15f * ramp(p, 4.0, 12.0) : 0.32f;
        for (int s = 0; s < 4; s++) {
            float accent = s == 2 ? 1.6f : (s == 0 ? 0.6f : 1.0f);
            float pan = s % 2 ? 0.3f : -0.2f;
            addHat(&song->drums, beatFrame(beat + 0.25 * s), gain * accent, 0.028f, pan, (uint32_t)(beat * 4 + s + 1));
        }
        if (!intro && p >= 16.0)
            addHat(&song->drums, beatFrame(beat + 0.5), 0.16f, 0.11f, 0.1f, (uint32_t)(beat + 9001));
    }
    bool backbeat = drumsPlay(p) ? beat % 2 == 1 : (within(p, 8.0, 11.0) && beat % 4 == 2);
    if (backbeat)
        addClap(&song->drums, beatFrame(beat), 0.32f, (uint32_t)(beat + 501));
}

// Snare rolls into the two drops: eighths, then sixteenths, then thirty-seconds, growing louder.
static void layRoll(Song *song, double from, double to)
{
    for (double b = from * 16.0; b < to * 16.0 - 1e-9;) {
        double p = b / 16.0;
        double x = (p - from) / (to - from);
        addClap(&song->drums, beatFrame(b), 0.12f + 0.25f * (float)x, (uint32_t)(b * 8.0 + 77));
        b += x < 0.5 ? 0.5 : (x < 0.75 ? 0.25 : 0.125);
    }
}

static float padCutoff(double p)
{
    if (p < 12.0)
        return 320.0f + 900.0f * ramp(p, 0.0, 12.0);
    if (within(p, 20.5, 21.5))
        return 2200.0f;
    if (p >= 34.5)
        return 1600.0f - 1200.0f * ramp(p, 34.5, 37.0);
    return 1500.0f;
}

static void layHarmony(Song *song, int beat)
{
    double p = beat / 16.0;
    const Chord &chord = chordAt(beat);
    // The pads carry the intro alone and sit behind the drums later.
    if (beat % 8 == 0)
        addPad(&song->music, beatFrame(beat), beatFrame(8.0), chord.pad, p < 12.0 ? 0.1f : 0.07f, padCutoff(p));
    bool arp = within(p, 6.0, 20.5) || within(p, 21.5, 25.875) || within(p, 26.0, 34.5);
    if (arp) {
        static const int ORDER[8] = {0, 2, 1, 3, 2, 0, 3, 1};
        float cutoff = p < 12.0 ? 400.0f + 1100.0f * ramp(p, 6.0, 12.0) : (p >= 26.0 ? 2600.0f : 1800.0f);
        float gain = p < 12.0 ? 0.05f + 0.05f * ramp(p, 6.0, 12.0) : 0.1f;
        for (int s = 0; s < 4; s++) {
            int step = (beat * 4 + s) % 8;
            addPluck(&song->music, beatFrame(beat + 0.25 * s), beatFrame(0.2), chord.pad[ORDER[step]] + 12, gain,
                     cutoff, step % 2 ? 0.4f : -0.4f);
        }
    }
    bool lead = within(p, 16.0, 21.5) || within(p, 26.0, 34.5);
    if (lead && beat % 4 == 0)
        addLead(&song->music, beatFrame(beat), beatFrame(3.7), chord.lead[(beat / 4) % 2] + (p >= 26.0 ? 12 : 0), 0.05f);
}

static void layEffects(Song *song)
{
    for (double p : IMPACTS) {
        addCrash(&song->drums, frameAt(p), 0.35f, (uint32_t)(p * 100.0));
        addSubDrop(&song->low, frameAt(p), 0.55f);
    }
    addCrash(&song->drums, frameAt(12.0), 0.35f, 1200u);
    addCrash(&song->drums, frameAt(20.5), 0.25f, 2050u);
    addCrash(&song->drums, frameAt(34.5), 0.4f, 3450u);
    addRiser(&song->drums, frameAt(10.5), frameAt(12.0) - frameAt(10.5), 0.6f, 11u);
    addRiser(&song->drums, frameAt(19.5), frameAt(20.5) - frameAt(19.5), 0.4f, 19u);
    addRiser(&song->drums, frameAt(24.0), frameAt(25.875) - frameAt(24.0), 0.7f, 24u);
    layRoll(song, 11.0, 12.0);
    layRoll(song, 25.0, 25.875);
}

// Everything fades out over the last two and a half patterns.
static float masterFade(double p)
{
    float x = ramp(p, 34.5, SONG_PATTERNS);
    return 0.5f + 0.5f * (float)std::cos(SYNTH_PI * x);
}

Bus renderSong(double seconds)
{
    long full = frameAt(SONG_PATTERNS);
    Song song(seconds > 0.0 ? std::min(full, (long)(seconds * SYNTH_RATE)) : full);
    for (int beat = 0; beat < (int)(SONG_PATTERNS * 16.0); beat++) {
        if (beatFrame(beat) >= song.frames)
            break;
        layKickAndBass(&song, beat);
        layDrums(&song, beat);
        layHarmony(&song, beat);
    }
    layEffects(&song);

    applyPingPong(&song.music, beatFrame(0.75), 0.35f, 0.3f);
    addReverb(&song.music, song.music, 0.5f, song.drums, 0.3f, 0.25f);
    applyDucking(&song.music, song.kicks, 0.55f, 0.13);
    applyDucking(&song.drums, song.kicks, 0.2f, 0.08);

    Bus &mix = song.low;
    mix.mix(song.drums, 1.0f);
    mix.mix(song.music, 1.0f);
    double framesPerPattern = (double)frameAt(1.0);
    for (long i = 0; i < mix.frames(); i++) {
        float fade = masterFade(i / framesPerPattern);
        mix.left[i] = softClip(mix.left[i]) * fade;
        mix.right[i] = softClip(mix.right[i]) * fade;
    }
    return std::move(mix);
}
