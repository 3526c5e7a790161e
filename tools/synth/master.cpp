// The master: K-weighted loudness after ITU-R BS.1770, a four-times oversampling true-peak meter
// and the limiter built on it. The whole track is in memory, so the limiter looks ahead as far as
// it likes and is worked out as gain curves over the whole bus.
#include "tools/synth/master.h"

#include "tools/synth/mp3_decoder.h"
#include "tools/synth/mp3_encoder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {
// Transposed direct form II, in double: the K filter runs over millions of samples.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double run(double x)
    {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of BS.1770's K weighting, from their analogue prototypes at the generator's rate:
// a high shelf of about +4 dB above 1.7 kHz (the head), then a high-pass at 38 Hz.
Biquad headShelf()
{
    const double k = std::tan(SYNTH_PI * 1681.974450955533 / SYNTH_RATE), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad lowCut()
{
    const double k = std::tan(SYNTH_PI * 38.13547087602444 / SYNTH_RATE), q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Second-order low-pass (Butterworth with q = 0.7071, the two sections of a fourth-order one with
// 0.5412 and 1.3066).
Biquad lowPass(double hz, double q)
{
    const double k = std::tan(SYNTH_PI * hz / SYNTH_RATE);
    const double a0 = 1.0 + k / q + k * k;
    return {k * k / a0, 2.0 * k * k / a0, k * k / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The encoder cuts everything above 18.6 kHz at this bit rate: the master cuts it first, so the
// limiter sees the band the file keeps rather than peaks the encoder's filter reshapes.
constexpr double BAND_EDGE = 18000.0;

constexpr long LOUDNESS_STEP = SYNTH_RATE / 10;  // 100 ms; a block is four steps
constexpr double ABSOLUTE_GATE = -70.0;          // LUFS

// Interpolation between samples for the true peak: a Hann-windowed sinc of 16 taps for each of the
// three points between two samples, each phase scaled to pass a constant unchanged.
constexpr int OVERSAMPLE = 4;
constexpr int TAPS = 16;
struct Interpolator {
    double taps[OVERSAMPLE - 1][TAPS];
    Interpolator()
    {
        for (int p = 1; p < OVERSAMPLE; p++) {
            double sum = 0.0;
            for (int k = 0; k < TAPS; k++) {
                double at = (k - TAPS / 2 + 1) - (double)p / OVERSAMPLE;  // from the point to the tap
                double sinc = std::sin(SYNTH_PI * at) / (SYNTH_PI * at);
                double window = 0.5 + 0.5 * std::cos(SYNTH_PI * at / (TAPS / 2));
                taps[p - 1][k] = sinc * window;
                sum += taps[p - 1][k];
            }
            for (double &t : taps[p - 1])
                t /= sum;
        }
    }
};

// The limiter's gain falls over this look-ahead to meet a peak and recovers with this time constant.
constexpr double LOOK_AHEAD_SECONDS = 0.004;
constexpr double RELEASE_SECONDS = 0.1;

// The master aims this many decibels under the file's bound, so that meters that place their
// points between the samples otherwise read the file under it too.
constexpr double FILE_PEAK_MARGIN = 0.2;
// How near the encoded file's loudness comes to MASTER_LOUDNESS, in LU.
constexpr double LOUDNESS_TOLERANCE = 0.05;
// Where the encoding passes the bound, the ceiling is lowered this far either side (an MP3 frame's
// transform spans 1152 samples, and its noise with it), by the excess and this many decibels more.
constexpr long OVERSHOOT_REACH = 2048;
constexpr double CEILING_STEP = 0.5;
// Encodings tried before the master gives up; the show's track takes three.
constexpr int ENCODING_ROUNDS = 6;
}

double decibelsToGain(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

double gainToDecibels(double gain)
{
    return 20.0 * std::log10(gain);
}

static double loudnessOfPower(double power)
{
    return -0.691 + 10.0 * std::log10(power);
}

// The K-weighted energy of every 100 ms step, summed over both channels.
static std::vector<double> stepEnergies(const Bus &bus)
{
    std::vector<double> steps(bus.frames() / LOUDNESS_STEP, 0.0);
    for (const std::vector<float> *channel : {&bus.left, &bus.right}) {
        Biquad shelf = headShelf(), cut = lowCut();
        for (long i = 0; i < (long)steps.size() * LOUDNESS_STEP; i++) {
            double y = cut.run(shelf.run((*channel)[i]));
            steps[i / LOUDNESS_STEP] += y * y;
        }
    }
    return steps;
}

// The mean power of the blocks louder than `gate`, and how many there are.
static double meanPowerAbove(const std::vector<double> &blocks, double gate, long *count)
{
    double sum = 0.0;
    *count = 0;
    for (double power : blocks) {
        if (power > 0.0 && loudnessOfPower(power) > gate) {
            sum += power;
            ++*count;
        }
    }
    return *count ? sum / *count : 0.0;
}

double integratedLoudness(const Bus &bus)
{
    std::vector<double> steps = stepEnergies(bus), blocks;
    for (size_t i = 0; i + 4 <= steps.size(); i++)
        blocks.push_back((steps[i] + steps[i + 1] + steps[i + 2] + steps[i + 3]) / (4.0 * LOUDNESS_STEP));
    long count = 0;
    double ungated = meanPowerAbove(blocks, ABSOLUTE_GATE, &count);
    if (count == 0)
        return -INFINITY;
    double gated = meanPowerAbove(blocks, loudnessOfPower(ungated) - 10.0, &count);
    return loudnessOfPower(gated);
}

// The largest magnitude of one channel on sample i and at the three points after it.
static double peakAfter(const std::vector<float> &x, long i, const Interpolator &interpolator)
{
    double peak = std::fabs(x[i]);
    long first = i - TAPS / 2 + 1, frames = (long)x.size();
    for (const auto &taps : interpolator.taps) {
        double value = 0.0;
        for (int k = 0; k < TAPS; k++) {
            long at = first + k;
            if (at >= 0 && at < frames)
                value += taps[k] * x[at];
        }
        peak = std::max(peak, std::fabs(value));
    }
    return peak;
}

// For every sample, the peak of both channels from it up to the next sample.
static std::vector<float> intervalPeaks(const Bus &bus)
{
    static const Interpolator interpolator;
    std::vector<float> peaks(bus.frames());
    for (long i = 0; i < bus.frames(); i++)
        peaks[i] = (float)std::max(peakAfter(bus.left, i, interpolator), peakAfter(bus.right, i, interpolator));
    return peaks;
}

double truePeak(const Bus &bus)
{
    std::vector<float> peaks = intervalPeaks(bus);
    return peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
}

// The gain each sample may have at most, so that neither interval beside it passes its ceiling;
// after a peak it recovers towards 1 no faster than the release allows.
static std::vector<double> allowedGain(const std::vector<float> &peaks, double gain, const std::vector<float> &ceilings)
{
    const double recover = 1.0 - std::exp(-1.0 / (RELEASE_SECONDS * SYNTH_RATE));
    std::vector<double> allowed(peaks.size());
    double last = 1.0;
    for (size_t i = 0; i < peaks.size(); i++) {
        double peak = gain * std::max(peaks[i], i ? peaks[i - 1] : 0.0f);
        double needed = peak > ceilings[i] ? ceilings[i] / peak : 1.0;
        last = std::min(needed, last + (1.0 - last) * recover);
        allowed[i] = last;
    }
    return allowed;
}

// The smallest value of [i, i + window) for every i.
static std::vector<double> minimumAhead(const std::vector<double> &values, long window)
{
    std::vector<double> out(values.size());
    std::deque<long> rising;  // indices whose values rise from the front
    for (long i = (long)values.size() - 1; i >= 0; i--) {
        while (!rising.empty() && values[rising.back()] >= values[i])
            rising.pop_back();
        rising.push_back(i);
        if (rising.front() >= i + window)
            rising.pop_front();
        out[i] = values[rising.front()];
    }
    return out;
}

// The mean of (i - window, i] for every i, ones before the start.
static std::vector<double> meanBehind(const std::vector<double> &values, long window)
{
    std::vector<double> out(values.size());
    double sum = (double)window;
    for (long i = 0; i < (long)values.size(); i++) {
        sum += values[i] - (i >= window ? values[i - window] : 1.0);
        out[i] = sum / window;
    }
    return out;
}

// The curve is the mean over the look-ahead of minima over the look-ahead: every value it averages
// at a peak's sample is a minimum over a stretch holding that sample, so the gain there is no more
// than the peak allows, and it moves in straight ramps rather than steps.
static void applyLimiter(Bus *bus, const std::vector<float> &peaks, double gain, const std::vector<float> &ceilings)
{
    const long window = std::lround(LOOK_AHEAD_SECONDS * SYNTH_RATE);
    std::vector<double> curve = meanBehind(minimumAhead(allowedGain(peaks, gain, ceilings), window), window);
    for (long i = 0; i < bus->frames(); i++) {
        bus->left[i] = (float)(bus->left[i] * gain * curve[i]);
        bus->right[i] = (float)(bus->right[i] * gain * curve[i]);
    }
}

void limitTruePeak(Bus *bus, double gain, double ceiling)
{
    applyLimiter(bus, intervalPeaks(*bus), gain, std::vector<float>(bus->frames(), (float)ceiling));
}

// How far the bus is under `loudness`, in decibels; none for a bus too short or too quiet to
// measure, which keeps its level.
static double loudnessShortfall(const Bus &bus, double loudness)
{
    double measured = integratedLoudness(bus);
    return std::isfinite(measured) ? loudness - measured : 0.0;
}

// The mix limited under `ceilings` at the gain that brings it to `loudness`. The limiter takes a
// little loudness away, more the more it works: a few rounds of correcting the gain by what is
// missing settle within a hundredth of a decibel. `gainDb` carries the gain from call to call.
static Bus limitToLoudness(const Bus &mix, const std::vector<float> &peaks, const std::vector<float> &ceilings,
                           double loudness, double *gainDb)
{
    Bus limited;
    for (int round = 0; round < 5; round++) {
        limited = mix;
        applyLimiter(&limited, peaks, decibelsToGain(*gainDb), ceilings);
        double missing = loudnessShortfall(limited, loudness);
        if (std::fabs(missing) < 0.01)
            break;
        *gainDb += missing;
    }
    return limited;
}

// Lowers the ceilings around every stretch where the decoded file passes the file's bound, by as
// much as it passes it and a step more, since the encoder's noise there does not shrink in
// proportion; false when it passes it nowhere.
static bool lowerCeilings(const Bus &decoded, std::vector<float> *ceilings)
{
    const double bound = decibelsToGain(MASTER_FILE_TRUE_PEAK - FILE_PEAK_MARGIN);
    const double step = decibelsToGain(-CEILING_STEP);
    const std::vector<float> peaks = intervalPeaks(decoded), before = *ceilings;
    const long frames = std::min(decoded.frames(), (long)ceilings->size());
    bool over = false;
    for (long i = 0; i < frames; i++) {
        if (peaks[i] <= bound)
            continue;
        over = true;
        for (long j = std::max(0L, i - OVERSHOOT_REACH); j < std::min(frames, i + OVERSHOOT_REACH); j++)
            (*ceilings)[j] = std::min((*ceilings)[j], (float)(before[j] * step * bound / peaks[i]));
    }
    return over;
}

// A fourth-order Butterworth low-pass at BAND_EDGE.
static void bandLimit(Bus *bus)
{
    for (std::vector<float> *channel : {&bus->left, &bus->right}) {
        Biquad first = lowPass(BAND_EDGE, 0.5411961), second = lowPass(BAND_EDGE, 1.3065630);
        for (float &x : *channel)
            x = (float)second.run(first.run(x));
    }
}

bool masterTrack(Bus *bus, std::vector<unsigned char> *encoded)
{
    bandLimit(bus);
    const std::vector<float> peaks = intervalPeaks(*bus);
    std::vector<float> ceilings(bus->frames(), (float)decibelsToGain(MASTER_CEILING));
    double gainDb = loudnessShortfall(*bus, MASTER_LOUDNESS);
    // What the encoding takes off the loudness (0.3 LU of the show's track), made up for before it.
    double encoderLoss = 0.0;
    for (int round = 0; round < ENCODING_ROUNDS; round++) {
        Bus limited = limitToLoudness(*bus, peaks, ceilings, MASTER_LOUDNESS + encoderLoss, &gainDb);
        Bus decoded;
        if (!encodeMp3(limited.left.data(), limited.right.data(), limited.frames(), SYNTH_RATE, MASTER_KBPS, encoded) ||
            !decodeMp3(*encoded, &decoded))
            return false;
        double missing = loudnessShortfall(decoded, MASTER_LOUDNESS);
        bool over = lowerCeilings(decoded, &ceilings);
        if (!over && std::fabs(missing) < LOUDNESS_TOLERANCE) {
            *bus = std::move(limited);
            return true;
        }
        encoderLoss += missing;
    }
    return false;
}
