// The show's music: its file (named as the asset list names files: app/run_tree.h finds it) and
// its tempo, which every position in patterns is counted in.
#pragma once

constexpr const char *VORT_MUSIC_FILE = "data/Bass2.mp3";
constexpr float VORT_MUSIC_BPM = 169.0f;
