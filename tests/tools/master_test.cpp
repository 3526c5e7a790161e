// The music's master: its loudness meter and true-peak meter on tones whose figures are known, the
// limiter holding a burst under its ceiling and leaving the rest alone, and the show's track as
// the build wrote it (data/Bass2.mp3), measured from outside by ffmpeg's EBU R 128 meter.
#include "programs/vort-capture/process.h"
#include "tools/synth/master.h"
#include "tools/synth/mp3_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// A tone of `hz` at `amplitude` on the chosen channels, starting at `phase` (radians).
static Bus tone(double seconds, double hz, double amplitude, bool left, bool right, double phase = 0.0)
{
    Bus bus((long)(seconds * SYNTH_RATE));
    for (long i = 0; i < bus.frames(); i++) {
        float x = (float)(amplitude * std::sin(2.0 * SYNTH_PI * hz * i / SYNTH_RATE + phase));
        bus.left[i] = left ? x : 0.0f;
        bus.right[i] = right ? x : 0.0f;
    }
    return bus;
}

static Bus joined(const Bus &first, const Bus &second)
{
    Bus both = first;
    both.left.insert(both.left.end(), second.left.begin(), second.left.end());
    both.right.insert(both.right.end(), second.right.begin(), second.right.end());
    return both;
}

TEST(MasterLoudness, TonesMeasureAsTheRecommendationSays)
{
    // A full-scale 1 kHz tone on one channel reads -3.01 LUFS; on both, twice the power.
    struct Case {
        const char *name;
        Bus bus;
        double lufs;
    } cases[] = {
        {"1 kHz full scale, left only", tone(5.0, 1000.0, 1.0, true, false), -3.01},
        {"1 kHz full scale, both", tone(5.0, 1000.0, 1.0, true, true), 0.0},
        {"1 kHz at -20 dBFS, both", tone(5.0, 1000.0, 0.1, true, true), -20.0},
        // The absolute gate leaves the silence out, the relative gate the quiet tone; of the 50
        // blocks that hold the tone, the three across the joint hold 3/4, 1/2 and 1/4 of it.
        {"tone then silence", joined(tone(5.0, 1000.0, 0.1, true, true), Bus(5 * SYNTH_RATE)),
         -20.0 + 10.0 * std::log10(48.5 / 50.0)},
        {"tone then a tone 30 dB down",
         joined(tone(5.0, 1000.0, 0.1, true, true), tone(5.0, 1000.0, 0.00316, true, true)),
         -20.0 + 10.0 * std::log10(48.5 / 50.0)},
        // The K weighting's shelf: 4.0 dB at 10 kHz, against the 0.69 dB it gives 1 kHz.
        {"10 kHz at -20 dBFS, both", tone(5.0, 10000.0, 0.1, true, true), -20.0 + 4.0 - 0.69},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(integratedLoudness(c.bus), c.lufs, 0.1);
    }
    EXPECT_LT(integratedLoudness(tone(5.0, 30.0, 0.1, true, true)), -21.0);
    EXPECT_EQ(integratedLoudness(Bus(5 * SYNTH_RATE)), -INFINITY);
    EXPECT_EQ(integratedLoudness(tone(0.3, 1000.0, 1.0, true, true)), -INFINITY) << "shorter than one block";
}

TEST(MasterTruePeak, FindsThePeaksBetweenTheSamples)
{
    // A quarter of the sample rate at 45 degrees: every sample at 0.707 of the peak, which lies
    // halfway between two samples.
    Bus between = tone(0.5, SYNTH_RATE / 4.0, 0.5, true, true, SYNTH_PI / 4.0);
    float sampled = 0.0f;
    for (float x : between.left)
        sampled = std::max(sampled, std::fabs(x));
    EXPECT_NEAR(sampled, 0.354, 0.001);
    // Near the top of the band the interpolation reads a little high, never low: safe for a limiter.
    EXPECT_GE(truePeak(between), 0.5 * 0.999);
    EXPECT_LE(truePeak(between), 0.5 * 1.02);
    // A peak on one channel counts.
    EXPECT_NEAR(truePeak(tone(0.5, 1000.0, 0.25, false, true)), 0.25, 0.001);
}

// A quiet tone with a loud burst in the middle: one second, 50 ms, one second.
static Bus quietBurstQuiet()
{
    Bus quiet = tone(1.0, 440.0, 0.1, true, true);
    return joined(joined(quiet, tone(0.05, 3000.0, 0.9, true, false, 1.0)), quiet);
}

TEST(MasterLimiter, HoldsABurstUnderTheCeilingAndLeavesTheRestAlone)
{
    Bus in = quietBurstQuiet(), out = in;
    limitTruePeak(&out, 1.0, 0.5);
    ASSERT_EQ(out.frames(), in.frames());
    EXPECT_LE(truePeak(out), 0.5 * 1.002);
    // The burst comes down by the ceiling's ratio, not further.
    long middle = SYNTH_RATE + SYNTH_RATE / 40;
    float before = 0.0f, after = 0.0f;
    for (long i = middle - 200; i < middle + 200; i++) {
        before = std::max(before, std::fabs(in.left[i]));
        after = std::max(after, std::fabs(out.left[i]));
    }
    EXPECT_GT(after / before, 0.5 / 0.9 * 0.97);
    // Before the look-ahead the samples are untouched; a second after the burst, ten times the
    // release's time constant, they are back to within a ten-thousandth.
    for (long i = 0; i < SYNTH_RATE - SYNTH_RATE / 100; i++)
        ASSERT_EQ(out.left[i], in.left[i]) << "sample " << i;
    for (long i = in.frames() - SYNTH_RATE / 100; i < in.frames(); i++) {
        ASSERT_NEAR(out.left[i], in.left[i], 1e-4 * 0.1) << "sample " << i;
        ASSERT_NEAR(out.right[i], in.right[i], 1e-4 * 0.1) << "sample " << i;
    }
}

TEST(MasterLimiter, TheGainRampsDownBeforeAPeakAndBackAfterIt)
{
    // A steady level with one loud sample: the output over the input is the gain itself.
    Bus in(SYNTH_RATE);
    std::fill(in.left.begin(), in.left.end(), 0.2f);
    std::fill(in.right.begin(), in.right.end(), 0.2f);
    const long spike = SYNTH_RATE / 2;
    in.left[spike] = 0.9f;
    Bus out = in;
    limitTruePeak(&out, 1.0, 0.5);
    double lowest = 1.0, steepest = 0.0, previous = 1.0;
    long lowestAt = 0;
    for (long i = 0; i < in.frames(); i++) {
        double gain = out.right[i] / in.right[i];
        if (gain < lowest)
            lowest = gain, lowestAt = i;
        steepest = std::max(steepest, std::fabs(gain - previous));
        previous = gain;
    }
    EXPECT_LE(lowest, 0.5 / 0.9 + 1e-6);
    EXPECT_GT(lowest, 0.5 / 0.9 * 0.9);
    EXPECT_NEAR(lowestAt, spike, 20) << "the gain is lowest at the peak";
    // Down over the 4 ms look-ahead (176 samples), never in a step.
    EXPECT_LT(steepest, 2.0 * (1.0 - lowest) / 176.0);
    EXPECT_FLOAT_EQ(out.right[spike - 200], in.right[spike - 200]) << "the gain starts falling within the look-ahead";
}

TEST(MasterLimiter, AGainUnderTheCeilingScalesEverySample)
{
    Bus in = tone(1.0, 440.0, 0.2, true, true), out = in;
    limitTruePeak(&out, 2.0, 0.9);
    for (long i = 0; i < in.frames(); i += 997)
        EXPECT_FLOAT_EQ(out.left[i], 2.0f * in.left[i]) << "sample " << i;
}

TEST(MasterTrack, TheEncodingMeetsTheLoudnessAndTheTruePeak)
{
    // Five seconds of a tone past full scale on both channels: limited, brought to the loudness
    // and encoded, the decoded file meets both.
    Bus bus = tone(5.0, 3000.0, 1.5, true, true, 1.0);
    std::vector<unsigned char> encoded;
    ASSERT_TRUE(masterTrack(&bus, &encoded));
    Bus decoded;
    ASSERT_TRUE(decodeMp3(encoded, &decoded));
    EXPECT_EQ(decoded.frames(), bus.frames());
    EXPECT_NEAR(integratedLoudness(decoded), MASTER_LOUDNESS, 0.1);
    EXPECT_LE(gainToDecibels(truePeak(decoded)), MASTER_FILE_TRUE_PEAK);
}

// ffmpeg's EBU R 128 meter over a file: the summary's integrated loudness and true peak.
struct FileMeasure {
    double lufs = NAN, truePeak = NAN;
};

static FileMeasure measureWithFfmpeg(const std::string &path)
{
    // The meter writes its summary to standard error.
    int status;
    std::string text = runProcess(
        {"sh", "-c", "ffmpeg -hide_banner -nostats -i \"file:$0\" -af ebur128=peak=true -f null - 2>&1", path},
        &status);
    EXPECT_EQ(status, 0) << text.substr(0, 2000);
    FileMeasure m;
    size_t summary = text.find("Summary:");
    if (summary == std::string::npos)
        return m;
    std::istringstream lines(text.substr(summary));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "I:")
            words >> m.lufs;
        else if (key == "Peak:")
            words >> m.truePeak;
    }
    return m;
}

TEST(ShowTrackMaster, TheBuiltFileMeetsItsLoudnessAndTruePeakWithNoSampleClipped)
{
    FileMeasure m = measureWithFfmpeg("data/Bass2.mp3");
    EXPECT_NEAR(m.lufs, MASTER_LOUDNESS, 1.0);
    EXPECT_LE(m.truePeak, MASTER_FILE_TRUE_PEAK);

    std::ifstream file("data/Bass2.mp3", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Bus decoded;
    ASSERT_TRUE(decodeMp3(bytes, &decoded));
    long clipped = 0;
    for (const std::vector<float> *channel : {&decoded.left, &decoded.right})
        for (float x : *channel)
            clipped += std::fabs(x) >= 32767.0f / 32768.0f;
    EXPECT_EQ(clipped, 0);
    // The generator's own meter agrees with ffmpeg's on the finished file.
    EXPECT_NEAR(integratedLoudness(decoded), m.lufs, 0.1);
}
