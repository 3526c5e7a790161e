// The shared generator, ease, pulse and table sine. The sine table is filled on first use and
// kept for the run.
#include "render/numeric.h"

#include <cmath>

uint32_t vortRandSeed = 0;

static uint32_t advance()
{
    vortRandSeed = vortRandSeed * 69069u + 1u;
    return vortRandSeed;
}

int vortRand()
{
    return (int)(advance() >> 17);
}

float vortFrand()
{
    // The divisor 4292967296 (not 2^32) is the engine's own: the top states land just above 1.
    return (float)(advance() * 2.3293911438173694e-10);
}

float vortEase(float x)
{
    if (x < 0.0f)
        return 0.0f;
    if (x > 1.0f)
        return 1.0f;
    return (float)((1.0 - cos(M_PI * x)) / 2.0);
}

float vortPulse16(float x)
{
    float y = (float)fmod(fmod(x, 16.0) + 16.0, 16.0);
    int n = (int)y;
    if (n == 7)
        return y - 7.0f;
    if (n >= 8 && n <= 14)
        return 1.0f;
    if (n == 15)
        return 16.0f - y;
    return 0.0f;
}

constexpr int SIN_TABLE_SIZE = 2048;

static const float *sinTable()
{
    static float table[SIN_TABLE_SIZE];
    static int filled = 0;
    if (!filled) {
        for (int k = 0; k < SIN_TABLE_SIZE; k++)
            table[k] = (float)sin(2.0 * M_PI * k / SIN_TABLE_SIZE);
        filled = 1;
    }
    return table;
}

float vortSinTable(float x)
{
    const float *table = sinTable();
    float b = SIN_TABLE_SIZE * x;
    int i = (int)b;
    float f = b - (float)i;
    return f * table[(i + 1) & (SIN_TABLE_SIZE - 1)] + (1.0f - f) * table[i & (SIN_TABLE_SIZE - 1)];
}
