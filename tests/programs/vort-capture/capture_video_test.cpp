// vort-capture's videos, checked from outside with ffprobe and ffmpeg: stream kinds, sizes, rates
// and lengths, the comment naming the program's version, the music in sync with the picture to the
// millisecond, repeatable video streams, and output names that are only ever file names.
#include "audio/mp3_decode.h"
#include "audio/file.h"
#include "programs/vort-capture/process.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

static const double PATTERN_SAMPLES = 16.0 * 60.0 / 169.0 * 44100.0;

class CaptureVideo : public testing::Test {
protected:
    static std::string dir;

    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/vort-video-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    static void TearDownTestSuite()
    {
        int status;
        runProcess({"rm", "-rf", dir}, &status);
    }

    // Runs vort-capture with the arguments and returns its status.
    static int capture(std::vector<std::string> args)
    {
        args.insert(args.begin(), VORT_CAPTURE);
        int status;
        runProcess(args, &status);
        return status;
    }

    // ffprobe's key=value lines for one stream of a file; tags as TAG:<name in lower case>.
    static std::map<std::string, std::string> probe(const std::string &path, const char *stream)
    {
        int status;
        std::string text = runProcess({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                                       "stream=codec_name,width,height,r_frame_rate,pix_fmt,duration,sample_rate,start_time:"
                                       "format=format_name:format_tags=comment",
                                       "-of", "default=nw=1", "file:" + path},
                                      &status);
        std::map<std::string, std::string> fields;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            size_t eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            std::string key = line.substr(0, eq);
            if (key.rfind("TAG:", 0) == 0)
                for (char &c : key)
                    c = (char)tolower((unsigned char)c);
            fields[key] = line.substr(eq + 1);
        }
        return fields;
    }
};
std::string CaptureVideo::dir;

TEST_F(CaptureVideo, StreamsHaveTheModeTheRateAndTheRangesLength)
{
    struct Case {
        const char *name;
        const char *fps;
        const char *format;
        double pictureStart;  // seconds: the AAC encoder's priming, 1024 samples, where the container keeps it
    } cases[] = {
        // The name would mean something else to a shell or to ffmpeg's protocols: it stays a name.
        // MP4 trims the priming, so picture and sound start at 0; Matroska keeps it as the first
        // 23 ms of sound and starts the picture after it.
        {"odd name; $(touch x) a:b.mp4", "30", "mov,mp4,m4a,3gp,3g2,mj2", 0.0},
        {"show.mkv", "25", "matroska,webm", 1024 / 44100.0},
    };
    // The comment tag is the program's own --version line.
    int status;
    const std::string versionLine = runProcess({VORT_CAPTURE, "--version"}, &status);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/" + c.name;
        ASSERT_EQ(capture({"--mode", "320x240", "--from", "12", "--to", "12.5", "--fps", c.fps, "--out", path}), 0);
        auto video = probe(path, "v:0");
        auto audio = probe(path, "a:0");
        EXPECT_EQ(video["codec_name"], "h264");
        EXPECT_EQ(video["pix_fmt"], "yuv420p");
        EXPECT_EQ(video["width"], "320");
        EXPECT_EQ(video["height"], "240");
        EXPECT_EQ(video["r_frame_rate"], std::string(c.fps) + "/1");
        EXPECT_EQ(video["format_name"], c.format);
        EXPECT_EQ(video["tag:comment"] + "\n", versionLine);
        EXPECT_EQ(versionLine.rfind(std::string("vort-capture ") + VORT_PROJECT_VERSION, 0), 0u) << versionLine;
        EXPECT_EQ(audio["codec_name"], "aac");
        EXPECT_EQ(audio["sample_rate"], "44100");
        EXPECT_NEAR(atof(video["start_time"].c_str()), c.pictureStart, 0.001);
        EXPECT_EQ(audio["start_time"], "0.000000");
        double range = 0.5 * PATTERN_SAMPLES / 44100.0, frame = 1.0 / atof(c.fps);
        // Matroska keeps the length in the container only.
        if (video["duration"] != "N/A") {
            EXPECT_NEAR(atof(video["duration"].c_str()), range, frame);
            EXPECT_NEAR(atof(audio["duration"].c_str()), range, frame);
        }
    }
    EXPECT_NE(access((dir + "/x").c_str(), F_OK), 0) << "a name was run as a command";
}

// Mono sum of interleaved stereo samples.
static std::vector<float> mono(const int16_t *samples, size_t frames)
{
    std::vector<float> m(frames);
    for (size_t i = 0; i < frames; i++)
        m[i] = (float)samples[2 * i] + samples[2 * i + 1];
    return m;
}

TEST_F(CaptureVideo, TheMusicStartsWithTheRangeToTheMillisecond)
{
    std::string path = dir + "/sync.mp4";
    ASSERT_EQ(capture({"--mode", "64x48", "--from", "12", "--to", "12.5", "--fps", "30", "--out", path}), 0);
    int status;
    std::string pcm = runProcess({"ffmpeg", "-v", "error", "-i", "file:" + path, "-map", "0:a:0", "-f", "s16le",
                                  "-ac", "2", "-ar", "44100", "pipe:1"},
                                 &status);
    ASSERT_EQ(status, 0);
    std::vector<float> file = mono((const int16_t *)pcm.data(), pcm.size() / 4);

    char *bytes = vortReadFile("data/Bass2.mp3");
    ASSERT_NE(bytes, nullptr);
    std::vector<int16_t> track;
    ASSERT_TRUE(vortDecodeMp3((const unsigned char *)bytes, (size_t)vortFileSize("data/Bass2.mp3"), 44100, &track));
    free(bytes);
    std::vector<float> music = mono(track.data(), track.size() / 2);

    // The lag within 50 ms either way at which the file's first half second matches the track best.
    const long start = std::lround(12 * PATTERN_SAMPLES), window = 22050, reach = 2205;
    ASSERT_GE((long)file.size(), window);
    long best = 0;
    double bestScore = -1e300;
    for (long lag = -reach; lag <= reach; lag++) {
        double score = 0.0;
        for (long k = 0; k < window; k++)
            score += (double)file[k] * music[start + lag + k];
        if (score > bestScore)
            bestScore = score, best = lag;
    }
    EXPECT_LE(std::labs(best), 44) << "pattern 12 starts " << best << " samples into the file";
}

TEST_F(CaptureVideo, TwoCapturesOfOneRangeHaveTheSameVideoStream)
{
    std::string md5[2];
    for (int i = 0; i < 2; i++) {
        std::string path = dir + "/same" + std::to_string(i) + ".mp4";
        ASSERT_EQ(capture({"--mode", "160x120", "--from", "20", "--to", "20.25", "--out", path}), 0);
        int status;
        md5[i] = runProcess({"ffmpeg", "-v", "error", "-i", "file:" + path, "-map", "0:v:0", "-c", "copy", "-f",
                             "md5", "pipe:1"},
                            &status);
        ASSERT_EQ(status, 0);
    }
    EXPECT_EQ(md5[0].rfind("MD5=", 0), 0u) << md5[0];
    EXPECT_EQ(md5[0], md5[1]);
}
