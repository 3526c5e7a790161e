// ffmpeg as vort-capture's encoder, in its own process, started without a shell.
#include "programs/vort-capture/video_out.h"

#include "app/version.h"
#include "programs/vort-capture/options.h"
#include "programs/vort-capture/out_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<int16_t> cutSamples(const int16_t *pcm, int64_t frames, int64_t start, int64_t count)
{
    std::vector<int16_t> cut((size_t)count * 2, 0);
    for (int64_t i = 0; i < count; i++) {
        int64_t f = start + i;
        if (f >= 0 && f < frames) {
            cut[2 * i] = pcm[2 * f];
            cut[2 * i + 1] = pcm[2 * f + 1];
        }
    }
    return cut;
}

static std::string failure(const std::string &what, const std::string &path)
{
    return "cannot write " + path + ": " + what;
}

// A new empty file from a mkstemp pattern, readable as an ordinary file of the user would be.
static bool makeTemp(std::string *pattern)
{
    std::vector<char> name(pattern->begin(), pattern->end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
#ifndef _WIN32
    // Through the descriptor, so that nothing put in the file's place by its name is changed.
    // Windows makes the file its user's to read and write already.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
#endif
    close(fd);
    *pattern = name.data();
    return true;
}

bool prepareVideoOutput(const std::string &path, VideoOutput *video, std::string *error)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        *error = failure("it is a folder", path);
        return false;
    }
    std::string folder, name, reason;
    if (!splitOutPath(path, &folder, &name, &reason)) {
        *error = failure(reason, path);
        return false;
    }
    video->finalPath = pathInFolder(folder, name);
    video->matroska = name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".mkv") == 0;
    video->videoTemp = pathInFolder(folder, "." + name + ".XXXXXX");
    video->audioTemp = pathInFolder(folder, "." + name + ".sound.XXXXXX");
    if (!makeTemp(&video->videoTemp)) {
        video->videoTemp.clear();
        *error = failure(strerror(errno), path);
        return false;
    }
    if (!makeTemp(&video->audioTemp)) {
        video->audioTemp.clear();
        *error = failure(strerror(errno), path);
        abandonVideo(video);
        return false;
    }
    return true;
}

bool prepareSegmentOutput(const std::string &path, VideoOutput *video, std::string *error)
{
    *video = VideoOutput();
    video->finalPath = path;
    video->matroska = true;
    video->videoTemp = path + ".XXXXXX";
    if (!makeTemp(&video->videoTemp)) {
        video->videoTemp.clear();
        *error = failure(strerror(errno), path);
        return false;
    }
    return true;
}

// Windows' C library translates line ends unless told the bytes are raw, and hands descriptors
// down to child processes unless told not to.
#ifdef _WIN32
constexpr int RAW_FILE = O_BINARY | O_NOINHERIT;
#else
constexpr int RAW_FILE = O_CLOEXEC;
#endif

static bool writeFile(const std::string &path, const void *data, size_t bytes)
{
    int fd = open(path.c_str(), O_WRONLY | O_TRUNC | RAW_FILE);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, data, bytes);
    return close(fd) == 0 && ok;
}

// The command line. Every path is given with ffmpeg's file: protocol, so no name can be taken for
// another protocol or an option; the sound is raw samples in the machine's byte order.
static std::vector<std::string> ffmpegArguments(const VideoOutput &video, const VideoSettings &s)
{
    std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    std::string rate = std::to_string(CAPTURE_SAMPLE_RATE) + "/" + std::to_string(s.samplesPerFrame);
    const char *sampleFormat = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "s16le" : "s16be";
    std::vector<std::string> args = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pixel_format", "rgba", "-video_size", size, "-framerate", rate, "-i", "pipe:0",
    };
    if (s.lossless) {
        // Every frame a key frame, so a segment cut short still decodes up to where it stops.
        args.insert(args.end(), {"-c:v", "ffv1", "-level", "3", "-g", "1", "-pix_fmt", "bgra", "-map_metadata", "-1",
                                 "-fflags", "+bitexact", "-flags:v", "+bitexact", "-f", "matroska",
                                 "file:" + video.videoTemp});
        return args;
    }
    args.insert(args.end(), {
        "-f", sampleFormat, "-ar", std::to_string(CAPTURE_SAMPLE_RATE), "-ac", "2", "-i", "file:" + video.audioTemp,
        "-map", "0:v:0", "-map", "1:a:0",
        // GL reads rows bottom first.
        "-vf", "vflip",
        "-c:v", "libx264", "-preset", "medium", "-crf", std::to_string(s.crf), "-pix_fmt", "yuv420p",
        "-c:a", "aac", "-b:a", "192k",
        // No dates or tool versions in the file: the same capture gives the same bytes. The one tag
        // is the comment naming the program that drew it (bit-exact muxers leave out an encoder tag).
        "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
        "-metadata", "comment=" + vortVersionLine("vort-capture"),
    });
    if (video.matroska) {
        args.insert(args.end(), {"-f", "matroska"});
    } else {
        args.insert(args.end(), {"-movflags", "+faststart", "-f", "mp4"});
    }
    args.push_back("file:" + video.videoTemp);
    return args;
}

bool startVideo(VideoOutput *video, const VideoSettings &settings, const std::vector<int16_t> &sound,
                std::string *error)
{
    if (!settings.lossless && !writeFile(video->audioTemp, sound.data(), sound.size() * sizeof(int16_t))) {
        *error = failure(strerror(errno), video->audioTemp);
        return false;
    }
    if (!startProcess(ffmpegArguments(*video, settings), true, false, &video->encoder)) {
        *error = errno == ENOENT ? "ffmpeg not found: install the ffmpeg command-line tool to record a video"
                                 : std::string("cannot start ffmpeg: ") + strerror(errno);
        return false;
    }
    return true;
}

bool writeVideoFrame(VideoOutput *video, const unsigned char *rows, size_t bytes)
{
    return video->encoder.input >= 0 && writeAll(video->encoder.input, rows, bytes);
}

bool finishVideo(VideoOutput *video, std::string *error)
{
    int status = finishProcess(&video->encoder);
    bool ok = status == 0 && rename(video->videoTemp.c_str(), video->finalPath.c_str()) == 0;
    if (ok) {
        video->videoTemp.clear();
    } else if (status != 0) {
        *error = "ffmpeg failed (status " + std::to_string(status) + "); nothing was written to " + video->finalPath;
    } else {
        *error = failure(strerror(errno), video->finalPath);
    }
    abandonVideo(video);
    return ok;
}

void abandonVideo(VideoOutput *video)
{
    // Its output is thrown away: the encoder is stopped without a chance to say anything about it.
    stopProcess(&video->encoder);
    for (std::string *temp : {&video->videoTemp, &video->audioTemp})
        if (!temp->empty()) {
            unlink(temp->c_str());
            temp->clear();
        }
}
