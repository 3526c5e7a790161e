// The master of the show's track, the last step before the encoder: the mix set to a stated
// integrated loudness (ITU-R BS.1770 with its gates) and its true peak held under a ceiling by an
// oversampled look-ahead limiter, checked on its own MP3 encoding. Relies on the buses of the
// generator and its MP3 encoder and decoder.
#pragma once

#include "tools/synth/dsp.h"

#include <vector>

// The track's integrated loudness in LUFS: loud enough to sit with other dance music, a decibel
// under the unmastered mix, so the limiter only catches the kicks' and impacts' peaks.
constexpr double MASTER_LOUDNESS = -10.0;
// The true peak the encoded file keeps under, in dBTP. The encoder's filtering and quantisation
// noise add overshoot to what the limiter leaves, so the limiter's ceiling starts lower
// (MASTER_CEILING), and wherever the encoding still passes the file's bound the ceiling is lowered
// there and the track encoded again.
constexpr double MASTER_FILE_TRUE_PEAK = -1.0;
constexpr double MASTER_CEILING = -2.0;
// The MP3 file's constant bit rate.
constexpr int MASTER_KBPS = 192;

// Integrated loudness of the bus in LUFS, with the absolute (-70 LUFS) and relative (-10 LU) gates
// over 400 ms blocks stepped by 100 ms; minus infinity for a bus with no block above the absolute
// gate.
double integratedLoudness(const Bus &bus);
// The largest magnitude of either channel, between the samples as well as on them (four times
// oversampled), in linear full scale.
double truePeak(const Bus &bus);
// Scales the bus by `gain` and holds its true peak under `ceiling` (linear): the gain falls
// smoothly over a short look-ahead before each peak that needs it and recovers after it, the same
// on both channels, so the stereo picture stays.
void limitTruePeak(Bus *bus, double gain, double ceiling);
// The whole master: the bus limited and brought to the loudness at which its MP3 encoding, put in
// `encoded`, measures MASTER_LOUDNESS with a true peak under MASTER_FILE_TRUE_PEAK. False when the
// encoder or decoder fails or a few rounds do not get there.
bool masterTrack(Bus *bus, std::vector<unsigned char> *encoded);

double decibelsToGain(double decibels);
double gainToDecibels(double gain);
