// Seeded randomness of the media generator: a small generator of its own and tileable fractal noise.
// Nothing here reads the clock or the C library's generator, so every run draws the same pictures.
#pragma once

#include <cstdint>
#include <vector>

struct Rng {
    uint64_t state;
};

Rng makeRng(uint64_t seed);
uint32_t nextU32(Rng &rng);
float nextFloat(Rng &rng);  // 0 ... 1
float nextRange(Rng &rng, float lo, float hi);

// Fractal value noise precomputed on a size x size torus; samples wrap in both directions.
struct NoiseField {
    int size;
    std::vector<float> values;  // roughly 0 ... 1
};

NoiseField makeNoiseField(int size, int baseCells, int octaves, uint64_t seed);
float sampleNoise(const NoiseField &field, float x, float y);
