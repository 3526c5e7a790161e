// Short MP3 tracks made on the spot for the audio tests, and a fixture that leaves the music layer
// stopped and live after each test.
#pragma once

#include <gtest/gtest.h>
#include <string>

// Writes `seconds` of a sine of `hz` at `amplitude` (both channels) as an MP3 into a fresh
// temporary folder and returns its path.
std::string writeSineTrack(double seconds, double hz, float amplitude);
// Writes arbitrary bytes into a fresh temporary folder and returns the path.
std::string writeBytes(const std::string &name, const std::string &bytes);

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
