// The 512-bin spectrum: scale and placement of a full-scale sine, and the spectrum of a decoded
// track at a virtual position.
#include "audio/music.h"
#include "audio/spectrum.h"
#include "tests/engine/audio/track_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

// Builds one analysis window holding exactly `bin` cycles of a sine and returns its spectrum, so a
// whole number puts the tone on the centre of that bin. The first two tests use it to check the
// transform alone, while the last goes through the music layer and reads the shared vortSpectrum
// array.
static std::vector<float> spectrumOfSine(double bin, double amplitude)
{
    float window[VORT_SPECTRUM_WINDOW];
    for (int i = 0; i < VORT_SPECTRUM_WINDOW; i++)
        window[i] = (float)(amplitude * std::sin(2.0 * M_PI * bin * i / VORT_SPECTRUM_WINDOW + 0.3));
    std::vector<float> bins(VORT_SPECTRUM_BINS);
    vortSpectrumOfWindow(window, bins.data());
    return bins;
}

TEST(Spectrum, FullScaleSineReadsOneInItsBinOnly)
{
    // The Hann window gives half the peak to each direct neighbour, so only bins two or more away
    // must be near zero.
    for (int bin : {2, 3, 40, 300, 510}) {
        std::vector<float> bins = spectrumOfSine(bin, 1.0);
        EXPECT_NEAR(bins[bin], 1.0f, 0.01f) << bin;
        EXPECT_NEAR(bins[bin - 1], 0.5f, 0.01f) << "Hann neighbour of " << bin;
        for (int k = 0; k < VORT_SPECTRUM_BINS; k++) {
            if (std::abs(k - bin) > 1) {
                EXPECT_LT(bins[k], 0.01f) << "bin " << k << " for a sine in " << bin;
            }
        }
    }
}

TEST(Spectrum, SilenceReadsZero)
{
    std::vector<float> bins = spectrumOfSine(10, 0.0);
    for (float b : bins)
        EXPECT_EQ(b, 0.0f);
}

TEST_F(MusicTest, SpectrumFollowsTheVirtualPosition)
{
    // 430.66 Hz sits on bin 10; the track is silent after its first second.
    std::string track = writeSineTrack(1.0, 10 * 44100.0 / 1024.0, 0.9f);
    vortMusicUseVirtualOutput();
    vortMusicPlay(track.c_str(), 169.0f, 0);
    vortMusicSetVirtualPosition(500.0);
    vortSpectrumUpdate();
    EXPECT_NEAR(vortSpectrum[10], 0.9f, 0.05f);
    EXPECT_LT(vortSpectrum[100], 0.01f);
    // 1100 ms is 4410 samples past the end, far more than one window. It also ends the show, and
    // TearDown clears that flag.
    vortMusicSetVirtualPosition(1100.0);
    vortSpectrumUpdate();
    EXPECT_LT(vortSpectrum[10], 0.001f) << "the window ends after the last sample";
}
