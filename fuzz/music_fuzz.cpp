// Fuzz target of the music layer's open and decode path: the input played as the show's track on
// the virtual output, its clock, spectrum and end read at a few positions, then stopped.
#include "fuzz/fuzz_support.h"
#include "audio/music.h"

constexpr float VORT_FUZZ_BPM = 120.0f;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzSurviveErrors();
    vortMusicUseVirtualOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const double positions[] = {0.0, 20.0, 250.0, 1e7};
    vortMusicPlay(fuzzWriteInput(data, size), VORT_FUZZ_BPM, 0);
    volatile float sink = 0.0f;
    for (double ms : positions) {
        vortMusicSetVirtualPosition(ms);
        vortSpectrumUpdate();
        sink = sink + vortMusicTime() + vortSpectrum[0] + vortSpectrum[511];
    }
    vortMusicSeek(0.25f);
    vortMusicStop();
    return 0;
}
