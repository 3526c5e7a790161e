// Loading the show's track: decoding at 44.1 kHz as the file is, against the same track made at
// 48 kHz by the ffmpeg command-line tool, decoded and converted to the mix rate.
#include "audio/file.h"
#include "audio/mp3_decode.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

static std::string trackAt(int rate)
{
    if (rate == 44100)
        return "data/Bass2.mp3";
    std::string path = "/tmp/vort-bench-track-" + std::to_string(rate) + ".mp3";
    std::string command = "ffmpeg -v error -nostdin -y -i data/Bass2.mp3 -ar " + std::to_string(rate)
        + " -c:a libmp3lame -b:a 192k " + path;
    return std::system(command.c_str()) == 0 ? path : "";
}

static void loadTrack(benchmark::State &state)
{
    std::string path = trackAt((int)state.range(0));
    char *bytes = path.empty() ? nullptr : vortReadFile(path.c_str());
    if (!bytes) {
        state.SkipWithError("no track");
        return;
    }
    long length = vortFileSize(path.c_str());
    std::vector<int16_t> pcm;
    for (auto _ : state)
        benchmark::DoNotOptimize(vortDecodeMp3((const unsigned char *)bytes, (size_t)length, 44100, &pcm));
    state.counters["seconds_of_music"] = (double)pcm.size() / 2 / 44100;
    free(bytes);
}
BENCHMARK(loadTrack)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond)->UseRealTime();
