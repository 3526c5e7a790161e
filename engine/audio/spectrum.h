// The 512-bin magnitude spectrum of a 1024-sample window of the mix. Relies on kissfft.
#pragma once

constexpr int VORT_SPECTRUM_WINDOW = 1024;
constexpr int VORT_SPECTRUM_BINS = 512;

// Hann-weighted real FFT of `window` (mono samples in -1..1, oldest first) into bins[0..511] from
// low to high frequency, scaled so that a full-scale sine centred on a bin reads 1.0 there.
void vortSpectrumOfWindow(const float *window, float *bins);
