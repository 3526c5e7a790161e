// Recording in parts: which segments to draw and writing each, its sound and its record.
#include "programs/vort-capture/parts.h"

#include "programs/vort-capture/engine.h"
#include "programs/vort-capture/out_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>

bool recordsInParts(const CaptureOptions &options)
{
    // Only --exact and a video path count here; segmentGiven is not looked at.
    return options.exact && !options.outVideo.empty();
}

// The frames [from, to) cut into segments of `length`.
static void addSpans(long from, long to, long length, std::vector<FrameSpan> *spans)
{
    // Frames 0 to 129 in lengths of 60 become 0-59, 60-119 and 120-129. An empty range adds
    // nothing; length must be at least 1 or the loop would not end, which planParts sees to.
    for (long first = from; first < to; first += length)
        spans->push_back(FrameSpan{first, std::min(first + length, to) - 1});
}

// The finished segments a run goes on from: every one must fit this recording.
static bool findFinished(const CaptureOptions &options, PartsWriter *parts, std::string *error)
{
    for (const SegmentRecord &r : readSegmentRecords(parts->folder)) {
        bool fits = checkSegment(parts->folder, r, parts->plan, parts->build, parts->total, error);
        if (options.segmentGiven) {
            // A farm's task redraws anything of its own frames that is not its finished segment.
            if (fits && r.first == options.segmentFirst && r.last == std::min(options.segmentLast, parts->total - 1))
                parts->done.push_back(FrameSpan{r.first, r.last});
            continue;
        }
        if (!fits)
            return false;
        // Only the last accepted segment is compared, so this relies on the records coming in
        // rising order of their frames.
        if (!parts->done.empty() && r.first <= parts->done.back().last) {
            *error = parts->folder + "/" + r.name + " overlaps the segment before it";
            return false;
        }
        parts->done.push_back(FrameSpan{r.first, r.last});
    }
    if (!options.resume && !options.segmentGiven && !parts->done.empty()) {
        *error = parts->folder + " holds segments of an earlier recording: add --resume to go on with it, or remove it";
        return false;
    }
    return true;
}

bool planParts(const CaptureOptions &options, long gridFirst, long total, PartsWriter *parts, std::string *error)
{
    // These fields come before findFinished, which checks each record against the folder, plan,
    // build and total.
    parts->folder = partsFolder(absolutePath(options.outVideo));
    parts->plan = planKey(options);
    parts->build = captureBuild();
    parts->total = total;
    parts->gridFirst = gridFirst;
    parts->settings = VideoSettings{options.width, options.height, samplesPerFrame(options.fps), 0, true};
    std::string reason, folder = parts->folder;
    if (!makeOutFolder(&folder, &reason)) {
        *error = "cannot create the folder " + parts->folder + ": " + reason;
        return false;
    }
    if (!findFinished(options, parts, error))
        return false;
    // Two seconds at 30 fps are 60 frames; the lower bound of 1 keeps addSpans moving at very low
    // rates.
    long length = std::max(1L, (long)std::lround(CAPTURE_PART_SECONDS * options.fps));
    long from = options.segmentGiven ? options.segmentFirst : 0;
    // segmentLast is inclusive and to is exclusive, hence the + 1; a segment reaching past the end
    // is cut at total.
    long to = options.segmentGiven ? std::min(options.segmentLast + 1, total) : total;
    // The length covers the whole range, so addSpans makes a single span of it.
    if (options.segmentGiven)
        length = std::max(1L, to - from);
    // Fills the gaps between finished segments. With 300 frames, a length of 60 and 60-119 and
    // 180-239 done, the loop adds 0-59 and 120-179, and the call after it adds 240-299.
    for (const FrameSpan &d : parts->done) {
        if (d.first > from)
            addSpans(from, std::min(d.first, to), length, &parts->spans);
        from = std::max(from, d.last + 1);
    }
    addSpans(from, to, length, &parts->spans);
    return true;
}

void skipFinishedParts(const PartsWriter &parts, long gridFirst, std::vector<Frame> *frames)
{
    // Segment frames count from the recording's first, the list from the run's frame 0: with
    // gridFirst 100, segment 0-59 is entries 100 to 159. They stay in the list because later
    // frames need them as warm-up.
    for (const FrameSpan &d : parts.done)
        for (long n = d.first; n <= d.last && gridFirst + n < (long)frames->size(); n++)
            (*frames)[gridFirst + n].kept = false;
    // Nothing kept follows these frames, so they warm up nothing. When every segment is finished
    // the list ends up empty.
    while (!frames->empty() && !frames->back().kept)
        frames->pop_back();
}

static bool writeSound(const std::string &path, const std::vector<int16_t> &sound)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char *)sound.data(), (std::streamsize)(sound.size() * sizeof(int16_t)));
    // Flushed before the result is taken, since an error met in the destructor would go unnoticed.
    return (bool)out.flush();
}

static bool startSegment(PartsWriter *parts, std::string *error)
{
    // captureSegmentVideo is shared by all segments, so one must be finished before the next
    // starts.
    const FrameSpan &span = parts->spans[parts->current];
    std::string name = segmentName(span.first, span.last);
    return prepareSegmentOutput(segmentVideoPath(parts->folder, name), &captureSegmentVideo, error) &&
           startVideo(&captureSegmentVideo, parts->settings, {}, error);
}

// The segment's video under its own name, then its sound, then its record: a segment with a
// record is whole.
static bool finishSegment(PartsWriter *parts, std::string *error)
{
    const FrameSpan &span = parts->spans[parts->current];
    SegmentRecord r;
    r.name = segmentName(span.first, span.last);
    r.build = parts->build;
    r.plan = parts->plan;
    r.total = parts->total;
    r.first = span.first;
    r.last = span.last;
    long frames = span.last - span.first + 1;
    // The music is counted from the run's start, so gridFirst is added: with gridFirst 100,
    // segment 60-119 starts at frame 160's samples. The cast makes the product 64-bit even where
    // long has 32 bits.
    std::vector<int16_t> sound =
        musicSamples((int64_t)(parts->gridFirst + span.first) * parts->settings.samplesPerFrame, frames,
                     parts->settings.samplesPerFrame);
    std::string soundPath = segmentSoundPath(parts->folder, r.name);
    if (!finishVideo(&captureSegmentVideo, error))
        return false;
    if (!writeSound(soundPath, sound)) {
        *error = "cannot write " + soundPath;
        return false;
    }
    // Opened at its end, the file gives its size as the position; this has to follow finishVideo,
    // when the video is complete.
    r.videoBytes = (int64_t)std::ifstream(segmentVideoPath(parts->folder, r.name), std::ios::binary | std::ios::ate)
                       .tellg();
    r.soundBytes = (int64_t)(sound.size() * sizeof(int16_t));
    parts->current++;
    parts->finished++;
    // Zero tells the receiver that its next frame opens a new segment.
    parts->written = 0;
    return writeSegmentRecord(parts->folder, r, error);
}

FrameReceiver partsReceiver(PartsWriter *parts)
{
    size_t bytes = (size_t)parts->settings.width * parts->settings.height * 4;
    // The receiver holds the pointer, so the PartsWriter must outlive it. The path argument is
    // unused: the spans decide where a frame goes.
    return [parts, bytes](const unsigned char *rows, const std::string &) {
        std::string error;
        // A frame arriving after the last span has been filled is refused.
        if (parts->current >= parts->spans.size())
            return false;
        if (parts->written == 0 && !startSegment(parts, &error))
            failCapture(error);
        if (!writeVideoFrame(&captureSegmentVideo, rows, bytes))
            return false;
        const FrameSpan &span = parts->spans[parts->current];
        // Span 0-59 is finished by its 60th frame, within the same call that writes it.
        if (++parts->written == span.last - span.first + 1 && !finishSegment(parts, &error))
            failCapture(error);
        return true;
    };
}
