// Spectrum analysis with kissfft's real transform; the plan and the window table are made on the
// first call and kept for the run.
#include "audio/spectrum.h"

#include <kiss_fftr.h>

#include <cmath>

namespace {
struct SpectrumPlan {
    kiss_fftr_cfg fft = kiss_fftr_alloc(VORT_SPECTRUM_WINDOW, 0, nullptr, nullptr);
    float hann[VORT_SPECTRUM_WINDOW];
    SpectrumPlan()
    {
        for (int i = 0; i < VORT_SPECTRUM_WINDOW; i++)
            hann[i] = (float)(0.5 - 0.5 * std::cos(2.0 * M_PI * i / VORT_SPECTRUM_WINDOW));
    }
};
}

void vortSpectrumOfWindow(const float *window, float *bins)
{
    static SpectrumPlan plan;
    kiss_fft_scalar weighted[VORT_SPECTRUM_WINDOW];
    kiss_fft_cpx out[VORT_SPECTRUM_WINDOW / 2 + 1];
    for (int i = 0; i < VORT_SPECTRUM_WINDOW; i++)
        weighted[i] = window[i] * plan.hann[i];
    kiss_fftr(plan.fft, weighted, out);
    // A sine of amplitude A puts A/2 times the window's sum (N/2 for Hann) into its bin.
    const float scale = 4.0f / VORT_SPECTRUM_WINDOW;
    for (int k = 0; k < VORT_SPECTRUM_BINS; k++)
        bins[k] = scale * std::sqrt(out[k].r * out[k].r + out[k].i * out[k].i);
}
