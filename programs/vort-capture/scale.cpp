// Area-averaging reduction, one axis at a time: a box filter exactly as wide as a thumbnail
// pixel, so no frame detail aliases and a flat colour stays the same colour.
#include "programs/vort-capture/scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
struct Tap {
    int source;
    float weight;
};
}

// For each of n output cells over `size` input cells: the inputs it covers and their weights,
// which sum to one.
static std::vector<std::vector<Tap>> footprints(int size, int n)
{
    std::vector<std::vector<Tap>> taps(n);
    double step = (double)size / n;
    for (int i = 0; i < n; i++) {
        double from = i * step, to = (i + 1) * step;
        for (int s = (int)std::floor(from); s < size && s < to; s++) {
            double covered = std::min(to, s + 1.0) - std::max(from, (double)s);
            if (covered > 0.0)
                taps[i].push_back(Tap{s, (float)(covered / step)});
        }
    }
    return taps;
}

void scaleDownArea(const unsigned char *src, int w, int h, unsigned char *dst, int dw, int dh)
{
    std::vector<std::vector<Tap>> across = footprints(w, dw), down = footprints(h, dh);
    std::vector<float> rows((size_t)h * dw * 4);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < dw; x++)
            for (int c = 0; c < 4; c++) {
                float sum = 0.0f;
                for (const Tap &t : across[x])
                    sum += t.weight * src[((size_t)y * w + t.source) * 4 + c];
                rows[((size_t)y * dw + x) * 4 + c] = sum;
            }
    for (int y = 0; y < dh; y++)
        for (int x = 0; x < dw; x++)
            for (int c = 0; c < 4; c++) {
                float sum = 0.0f;
                for (const Tap &t : down[y])
                    sum += t.weight * rows[((size_t)t.source * dw + x) * 4 + c];
                dst[((size_t)y * dw + x) * 4 + c] = (unsigned char)std::min(255L, std::lround(sum));
            }
}
