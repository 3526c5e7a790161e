// Joining segments: their sound read whole, their frames streamed through ffmpeg's decoder.
#include "programs/vort-capture/join.h"

#include "programs/vort-capture/process.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <unistd.h>

// The segments' sound, one after another.
static bool readSound(const std::string &folder, const std::vector<SegmentRecord> &segments,
                      std::vector<int16_t> *sound, std::string *error)
{
    for (const SegmentRecord &r : segments) {
        std::ifstream in(segmentSoundPath(folder, r.name), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as no bytes and is caught by the recorded size; the
        // sound must also come in whole groups of four bytes, two 16-bit samples.
        if ((int64_t)bytes.size() != r.soundBytes || bytes.size() % 4) {
            *error = "cannot read the sound of " + folder + "/" + r.name;
            return false;
        }
        size_t at = sound->size();
        // The vector counts 16-bit samples, hence half the bytes: 5880 bytes add 2940 elements,
        // filled bytewise behind the earlier segments.
        sound->resize(at + bytes.size() / 2);
        std::copy(bytes.begin(), bytes.end(), (char *)(sound->data() + at));
    }
    return true;
}

// One segment's frames into the encoder; the bytes it decoded to.
static int64_t pipeSegment(VideoOutput *video, const std::string &path, bool *decoded)
{
    ChildProcess decoder;
    *decoded = startProcess({"ffmpeg", "-hide_banner", "-loglevel", "error", "-i", "file:" + path, "-map", "0:v:0",
                             "-f", "rawvideo", "-pix_fmt", "rgba", "pipe:1"},
                            false, true, &decoder);
    if (!*decoded)
        return 0;
    std::vector<char> block(1 << 20);
    int64_t bytes = 0;
    bool flowing = true;
    for (;;) {
        ssize_t n = read(decoder.output, block.data(), block.size());
        // A signal whose handler returns can cut a read short; that is no end of the stream, so
        // the read is repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Once a write fails nothing more is written, but reading goes on, so the decoder does not
        // block on a full pipe and can still be waited for.
        flowing = flowing && writeAll(video->encoder.input, block.data(), (size_t)n);
        bytes += n;
    }
    *decoded = finishProcess(&decoder) == 0 && flowing;
    return bytes;
}

bool joinSegments(VideoOutput *video, const VideoSettings &settings, const std::string &folder,
                  const std::vector<SegmentRecord> &segments, std::string *error)
{
    std::vector<int16_t> sound;
    // The sound is read first because startVideo takes the whole of it before any frame.
    if (!readSound(folder, segments, &sound, error) || !startVideo(video, settings, sound, error)) {
        abandonVideo(video);
        return false;
    }
    // Four bytes per RGBA pixel: 1280x720 makes 3686400 bytes a frame. Widening the first factor
    // keeps the product in 64 bits.
    int64_t frameBytes = (int64_t)settings.width * settings.height * 4;
    for (const SegmentRecord &r : segments) {
        bool decoded = false;
        int64_t bytes = pipeSegment(video, segmentVideoPath(folder, r.name), &decoded);
        // Both ends belong to the segment: 300 to 599 is 300 frames.
        int64_t frames = r.last - r.first + 1;
        if (!decoded || bytes != frames * frameBytes) {
            *error = folder + "/" + r.name + " is damaged: it decodes to " + std::to_string(bytes / frameBytes) +
                     " of its " + std::to_string(frames) + " frames; nothing was written to " + video->finalPath;
            abandonVideo(video);
            return false;
        }
    }
    // Reached once every segment has decoded to its exact length.
    return finishVideo(video, error);
}
