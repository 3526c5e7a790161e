// Test tracks: sines encoded with the generator's gapless MP3 encoder into temporary folders.
#include "tests/engine/audio/track_fixture.h"

#include "audio/music.h"
#include "audio/sound_device.h"
#include "host/startup.h"
#include "tools/synth/mp3_encoder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Gives every written file its own new folder, so tracks sharing a name cannot overwrite each
// other. The sine writer encodes in memory and saves through writeBytes, and the fixture resets
// the global quit and freeze state around each test.
static std::string freshFolder()
{
    // A writable array is needed because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/vort-audio-XXXXXX";
    const char *dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

std::string writeBytes(const std::string &name, const std::string &bytes)
{
    std::string path = freshFolder() + "/" + name;
    FILE *file = fopen(path.c_str(), "wb");
    if (file) {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return path;
}

std::string writeSineTrack(double seconds, double hz, float amplitude)
{
    long frames = std::lround(seconds * 44100.0);
    std::vector<float> wave(frames);
    for (long i = 0; i < frames; i++)
        wave[i] = amplitude * (float)std::sin(2.0 * M_PI * hz * i / 44100.0);
    std::vector<unsigned char> mp3;
    // The same samples serve as left and right channel. A failed encode returns an empty path.
    if (!encodeMp3(wave.data(), wave.data(), frames, 44100, 192, &mp3))
        return "";
    return writeBytes("track.mp3", std::string(mp3.begin(), mp3.end()));
}

void MusicTest::SetUp()
{
    vortQuit = 0;
    vortFreezeClock(0.0f);
}

// Playback stops first, then the virtual output is switched off.
void MusicTest::TearDown()
{
    vortMusicStop();
    vortSoundUseVirtualOutput(0);
    vortFreezeClock(0.0f);
    vortQuit = 0;
}
