// Music files at other rates and layouts than the mix: each is converted once at load, keeps the
// show's track in music time (same kick, same end), and a file that cannot be decoded says why
// without the library printing anything of its own. The files are made from the show's track
// with the ffmpeg command-line tool at test time.
#include "audio/file.h"
#include "audio/mp3_decode.h"
#include "audio/music.h"
#include "host/startup.h"
#include "tests/engine/audio/track_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <kiss_fftr.h>
#include <string>
#include <vector>

static const char *const showTrack = "data/Bass2.mp3";

static std::string convertedTrack(const std::string &name, const std::string &ffmpegArguments)
{
    std::string folder = writeBytes("unused", "");
    folder = folder.substr(0, folder.rfind('/'));
    std::string path = folder + "/" + name;
    std::string command = "ffmpeg -v error -nostdin -y -i " + std::string(showTrack) + " " + ffmpegArguments
        + " " + path;
    return std::system(command.c_str()) == 0 ? path : "";
}

static std::vector<int16_t> decodeFile(const std::string &path)
{
    std::vector<int16_t> pcm;
    char *bytes = vortReadFile(path.c_str());
    long length = vortFileSize(path.c_str());
    if (bytes && length > 0)
        vortDecodeMp3((const unsigned char *)bytes, (size_t)length, 44100, &pcm);
    free(bytes);
    return pcm;
}

// The first frame, at 30 frames per second from pattern 11.9, whose low bins see the kick that
// opens pattern 12.
static int firstKickFrame(const std::string &path)
{
    vortMusicUseVirtualOutput();
    vortMusicPlay(path.c_str(), 169.0f, 0);
    if (!vortMusicStream)
        return -1;
    double start = 11.9 * 16.0 / 169.0 * 60000.0;
    for (int frame = 0; frame < 30; frame++) {
        vortMusicSetVirtualPosition(start + frame * 1000.0 / 30.0);
        vortSpectrumUpdate();
        if (*std::max_element(vortSpectrum, vortSpectrum + 4) > 0.5f) {
            vortMusicStop();
            return frame;
        }
    }
    vortMusicStop();
    return -1;
}

struct RateCase {
    const char *name;
    const char *file;
    const char *arguments;
};

class SampleRates : public MusicTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(SampleRates, KickAndEndStayWhereTheOriginalHasThem)
{
    std::string path = convertedTrack(GetParam().file, GetParam().arguments);
    ASSERT_FALSE(path.empty()) << "ffmpeg could not make " << GetParam().file;
    std::vector<int16_t> original = decodeFile(showTrack), converted = decodeFile(path);
    ASSERT_FALSE(converted.empty());
    double endDifferenceMs = ((double)converted.size() - (double)original.size()) / 2.0 / 44.1;
    EXPECT_LE(std::fabs(endDifferenceMs), 5.0);

    int originalKick = firstKickFrame(showTrack), convertedKick = firstKickFrame(path);
    ASSERT_GT(originalKick, 0) << "the original's kick must fall inside the window, not at its edge";
    EXPECT_LE(std::abs(convertedKick - originalKick), 1) << "original at frame " << originalKick;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SampleRates,
    ::testing::Values(RateCase{"Stereo48k", "track48.mp3", "-ar 48000 -ac 2 -c:a libmp3lame -b:a 192k"},
                      RateCase{"Stereo32k", "track32.mp3", "-ar 32000 -ac 2 -c:a libmp3lame -b:a 160k"},
                      RateCase{"MonoVbr22k", "track22.mp3", "-ar 22050 -ac 1 -c:a libmp3lame -q:a 4"},
                      // The picture is made by ffmpeg itself, large enough to make a tag of
                      // several hundred kilobytes before the first audio frame.
                      RateCase{"CoverTag44k", "cover.mp3",
                               "-f lavfi -i testsrc2=size=1280x720:duration=0.04 -frames:v 1 -map 0:a -map 1:v -c:a copy "
                               "-c:v png -id3v2_version 3 -metadata:s:v comment=Cover"}),
    [](const ::testing::TestParamInfo<RateCase> &info) { return std::string(info.param.name); });

// A 1 kHz sine at 48 kHz converted to 44.1 kHz: one second of the middle, analysed in 1 Hz bins,
// has its peak at 1 kHz and nothing else within 60 dB of it.
TEST(Resampler, SineKeepsItsPitchAndAddsNothingAudible)
{
    const int seconds = 3, fromRate = 48000, toRate = 44100;
    std::vector<int16_t> sine((size_t)seconds * fromRate * 2);
    for (size_t i = 0; i < sine.size() / 2; i++)
        sine[2 * i] = sine[2 * i + 1] = (int16_t)std::lround(16000.0 * std::sin(2.0 * M_PI * 1000.0 * i / fromRate));
    std::vector<int16_t> converted;
    ASSERT_TRUE(vortResampleStereo(sine, fromRate, toRate, &converted));
    ASSERT_NEAR((double)converted.size() / 2, (double)seconds * toRate, 2.0);

    const int n = toRate;
    std::vector<float> window(n);
    for (int i = 0; i < n; i++) {
        double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / n);
        window[i] = (float)(converted[2 * (toRate + i)] * hann);
    }
    std::vector<kiss_fft_cpx> bins(n / 2 + 1);
    kiss_fftr_cfg fft = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    kiss_fftr(fft, window.data(), bins.data());
    kiss_fftr_free(fft);
    std::vector<double> magnitude(bins.size());
    for (size_t k = 0; k < bins.size(); k++)
        magnitude[k] = std::hypot(bins[k].r, bins[k].i);
    size_t peak = std::max_element(magnitude.begin(), magnitude.end()) - magnitude.begin();
    EXPECT_EQ(peak, 1000u);
    double loudestOther = 0.0;
    for (size_t k = 0; k < magnitude.size(); k++)
        if (k + 2 < 1000 || k > 1002) // the Hann window spreads the tone over its two neighbours
            loudestOther = std::max(loudestOther, magnitude[k]);
    EXPECT_LT(20.0 * std::log10(loudestOther / magnitude[peak]), -60.0);
}

// Garbage and a track cut off inside its first frame: each fails with the decoder's reason and
// nothing reaches standard error behind the engine's back.
TEST(Mp3Errors, UndecodableFilesSayWhyAndPrintNothing)
{
    std::vector<int16_t> pcm;
    char *track = vortReadFile(showTrack);
    ASSERT_NE(track, nullptr);
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(5000, 'x')},
        {"first 300 bytes of the track", std::string(track, 300)},
    };
    free(track);
    for (const Case &c : cases) {
        ::testing::internal::CaptureStderr();
        bool ok = vortDecodeMp3((const unsigned char *)c.bytes.data(), c.bytes.size(), 44100, &pcm);
        std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok) << c.name;
        EXPECT_STRNE(vortMp3Error(), "") << c.name;
        EXPECT_EQ(printed, "") << c.name;
    }
}
