// Bus effects: a small comb/all-pass reverb, an echo and side-chain style ducking.
#include "tools/synth/effects.h"

#include <algorithm>
#include <cmath>

namespace {
struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0.0f;
    explicit Comb(size_t n) : line(n) {}
    // Damped feedback comb: the damping darkens every pass.
    float run(float x, float feedback, float damp)
    {
        // The oldest sample is read before its slot is overwritten, so the delay is exactly the
        // line's length.
        float y = line[at];
        // This one-pole low-pass passes a constant unchanged, so the loop gain at low frequencies
        // is `feedback` itself and must stay below 1 for the tail to die away.
        store = y * (1.0f - damp) + store * damp;
        line[at] = x + store * feedback;
        at = (at + 1) % line.size();
        return y;
    }
};

struct AllPass {
    std::vector<float> line;
    size_t at = 0;
    explicit AllPass(size_t n) : line(n) {}
    float run(float x)
    {
        float y = line[at];
        line[at] = x + y * 0.5f;
        at = (at + 1) % line.size();
        return y - x;
    }
};

struct Room {
    std::vector<Comb> combs;
    std::vector<AllPass> passes;
    Room(int spread)
    {
        // The lengths are in samples and all differ, so the echoes of the combs do not pile up on
        // the same frames; `spread` lengthens every line of one side.
        for (int n : {1557, 1617, 1491, 1422, 1277, 1356})
            combs.emplace_back(n + spread);
        for (int n : {556, 441})
            passes.emplace_back(n + spread);
    }
    float run(float x)
    {
        float sum = 0.0f;
        for (Comb &c : combs)
            sum += c.run(x, 0.84f, 0.3f);
        for (AllPass &p : passes)
            sum = p.run(sum);
        return sum;
    }
};
}

void addReverb(Bus *out, const Bus &a, float sendA, const Bus &b, float sendB, float gain)
{
    Room left(0), right(23);
    // The shortest bus sets the length, and a tail still ringing there is cut off.
    long n = std::min({a.frames(), b.frames(), out->frames()});
    for (long i = 0; i < n; i++) {
        float inL = sendA * a.left[i] + sendB * b.left[i];
        float inR = sendA * a.right[i] + sendB * b.right[i];
        float mono = 0.5f * (inL + inR);
        // With the mono share folded in, the left room hears 0.85 of the left input and 0.15 of
        // the right.
        out->left[i] += gain * left.run(0.7f * inL + 0.3f * mono);
        out->right[i] += gain * right.run(0.7f * inR + 0.3f * mono);
    }
}

void applyPingPong(Bus *bus, long delayFrames, float feedback, float wet)
{
    // The first line feeds the left side and the second, one delay later, the right.
    std::vector<float> first(delayFrames), second(delayFrames);
    for (long i = 0; i < bus->frames(); i++) {
        size_t at = (size_t)(i % delayFrames);
        // Both lines are read before either is written, since each feeds the other. A pulse of 1
        // on both sides returns left at one delay as wet, right at two as wet * feedback, and left
        // at three as wet * feedback squared.
        float a = first[at], b = second[at];
        first[at] = 0.5f * (bus->left[i] + bus->right[i]) + feedback * b;
        second[at] = feedback * a;
        bus->left[i] += wet * a;
        bus->right[i] += wet * b;
    }
}

void applyDucking(Bus *bus, const std::vector<long> &kicks, float depth, double recovery)
{
    // The dip decays geometrically from each kick, one multiplication per frame.
    const float fall = (float)std::exp(-1.0 / (recovery * SYNTH_RATE));
    size_t next = 0;
    float dip = 0.0f;
    for (long i = 0; i < bus->frames(); i++) {
        // `next` only moves forward, so the kicks must be in ascending order. The dip is set
        // rather than added to, so close kicks never duck deeper than `depth`: at 0.6 the gain
        // drops to 0.4 and is back at about 0.78 after `recovery` seconds.
        while (next < kicks.size() && kicks[next] <= i) {
            dip = depth;
            next++;
        }
        bus->left[i] *= 1.0f - dip;
        bus->right[i] *= 1.0f - dip;
        dip *= fall;
    }
}
