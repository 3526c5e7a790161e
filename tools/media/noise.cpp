// Random numbers (splitmix64) and tileable fractal value noise for the media generator.
// Noise is built once per field and read by bilinear lookups, which keeps clip rendering fast.
#include "noise.h"

#include <cmath>

// Turns a seed into a repeatable number stream and fills square noise fields from it.
// makeNoiseField sums octaves of random lattices, each with twice the cells and half the weight of
// the one before, and divides by the total weight; sampleNoise then reads between the stored
// values. The octaves draw from one generator in turn, so their order is part of the result.
Rng makeRng(uint64_t seed)
{
    return Rng{seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull};
}

uint32_t nextU32(Rng &rng)
{
    uint64_t z = (rng.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

float nextFloat(Rng &rng)
{
    // The 24 bits kept fit a float exactly, so the result stays below 1.
    return float(nextU32(rng) >> 8) / float(1u << 24);
}

float nextRange(Rng &rng, float lo, float hi)
{
    return lo + (hi - lo) * nextFloat(rng);
}

// One octave: random lattice values on a cells x cells torus, smoothly interpolated.
static void addOctave(NoiseField &field, int cells, float amplitude, Rng &rng)
{
    std::vector<float> lattice(size_t(cells) * cells);
    for (float &v : lattice)
        v = nextFloat(rng);
    float step = float(cells) / field.size;
    for (int y = 0; y < field.size; ++y) {
        float fy = y * step;
        // The last cell's neighbour wraps to 0, which lets opposite edges join: with 4 cells over
        // 256 pixels, y = 255 blends lattice rows 3 and 0.
        int y0 = int(fy) % cells, y1 = (y0 + 1) % cells;
        float ty = fy - std::floor(fy);
        ty = ty * ty * (3 - 2 * ty);
        for (int x = 0; x < field.size; ++x) {
            float fx = x * step;
            int x0 = int(fx) % cells, x1 = (x0 + 1) % cells;
            float tx = fx - std::floor(fx);
            tx = tx * tx * (3 - 2 * tx);
            float top = lattice[y0 * cells + x0] + (lattice[y0 * cells + x1] - lattice[y0 * cells + x0]) * tx;
            float bottom = lattice[y1 * cells + x0] + (lattice[y1 * cells + x1] - lattice[y1 * cells + x0]) * tx;
            field.values[size_t(y) * field.size + x] += amplitude * (top + (bottom - top) * ty);
        }
    }
}

NoiseField makeNoiseField(int size, int baseCells, int octaves, uint64_t seed)
{
    NoiseField field{size, std::vector<float>(size_t(size) * size, 0.0f)};
    Rng rng = makeRng(seed);
    float amplitude = 0.5f, total = 0.0f;
    // At least one octave has to run, so octaves must be 1 or more and baseCells at most size;
    // otherwise total is still 0 at the division below.
    for (int o = 0, cells = baseCells; o < octaves && cells <= size; ++o, cells *= 2) {
        addOctave(field, cells, amplitude, rng);
        total += amplitude;
        amplitude *= 0.5f;
    }
    for (float &v : field.values)
        v /= total;
    return field;
}

float sampleNoise(const NoiseField &field, float x, float y)
{
    // Taking off whole fields by floor wraps negatives too: -3 in a field of 256 becomes 253.
    float fx = x - std::floor(x / field.size) * field.size;
    float fy = y - std::floor(y / field.size) * field.size;
    // Rounding can lift a tiny negative coordinate to exactly size, so the remainder is still
    // needed here.
    int x0 = int(fx) % field.size, y0 = int(fy) % field.size;
    int x1 = (x0 + 1) % field.size, y1 = (y0 + 1) % field.size;
    float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
    const float *v = field.values.data();
    float top = v[y0 * field.size + x0] + (v[y0 * field.size + x1] - v[y0 * field.size + x0]) * tx;
    float bottom = v[y1 * field.size + x0] + (v[y1 * field.size + x1] - v[y1 * field.size + x0]) * tx;
    return top + (bottom - top) * ty;
}
