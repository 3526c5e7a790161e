// Drawing primitives of the media generator: blending, gradients, polygons, lines, discs, glows.
// All shapes are anti-aliased by coverage so pictures stay clean after JPEG and MPEG encoding.
#include "canvas.h"

#include <algorithm>
#include <cmath>

// Paints anti-aliased shapes into a float RGB canvas and converts the result to bytes. Filled
// shapes and lines work out how much of a pixel they cover and hand that as alpha to blendPixel,
// which clips to the canvas, so shapes may hang over the edges; rectangles and quads go through
// fillPolygon, discs through fillEllipse. Glows add light through addPixel instead, so values may
// pass 1 until toRgb8 clamps them. Pixels are stored row by row, from the top.
Rgb rgb8(int r, int g, int b)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}

Vec2 lerp(Vec2 a, Vec2 b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Rgb mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(Rgb c, float k)
{
    return {c.r * k, c.g * k, c.b * k};
}

Rgb add(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

float clamp01(float x)
{
    return std::min(1.0f, std::max(0.0f, x));
}

float smoothstep(float edge0, float edge1, float x)
{
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Canvas makeCanvas(int width, int height, Rgb fill)
{
    return Canvas{width, height, std::vector<Rgb>(size_t(width) * height, fill)};
}

// No bounds check: x and y must lie on the canvas, which blendPixel and addPixel test first.
Rgb &pixelAt(Canvas &canvas, int x, int y)
{
    return canvas.pixels[size_t(y) * canvas.width + x];
}

void blendPixel(Canvas &canvas, int x, int y, Rgb colour, float alpha)
{
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height || alpha <= 0.0f)
        return;
    Rgb &p = pixelAt(canvas, x, y);
    p = mix(p, colour, std::min(alpha, 1.0f));
}

void addPixel(Canvas &canvas, int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
        return;
    Rgb &p = pixelAt(canvas, x, y);
    p = add(p, colour);
}

void fillVerticalGradient(Canvas &canvas, Rgb top, Rgb bottom)
{
    for (int y = 0; y < canvas.height; ++y) {
        Rgb c = mix(top, bottom, canvas.height > 1 ? float(y) / (canvas.height - 1) : 0.0f);
        std::fill_n(canvas.pixels.begin() + size_t(y) * canvas.width, canvas.width, c);
    }
}

void fillRect(Canvas &canvas, float x0, float y0, float x1, float y1, Rgb colour, float alpha)
{
    fillQuad(canvas, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, colour, alpha);
}

// Adds the coverage of the span [xa, xb) on one sub-row (weight w) into a row of accumulators.
static void accumulateSpan(std::vector<float> &row, float xa, float xb, float w)
{
    int width = int(row.size());
    xa = std::max(xa, 0.0f);
    xb = std::min(xb, float(width));
    if (xb <= xa)
        return;
    // Whole pixels get w, the two end pixels their covered part: the span 1.25 to 3.5 with w 0.25
    // adds 0.1875 to pixel 1, 0.25 to pixel 2 and 0.125 to pixel 3.
    int ia = int(xa), ib = int(xb);
    if (ia == ib) {
        row[ia] += (xb - xa) * w;
        return;
    }
    row[ia] += (ia + 1 - xa) * w;
    for (int i = ia + 1; i < ib; ++i)
        row[i] += w;
    // A span clipped to the right edge has ib equal to width, one past the last entry.
    if (ib < width)
        row[ib] += (xb - ib) * w;
}

// Each row gathers its coverage from all sub-rows and spans before it blends, so a pixel is
// blended once and a translucent fill stays even.
void fillPolygon(Canvas &canvas, const std::vector<Vec2> &points, Rgb colour, float alpha)
{
    if (points.size() < 3)
        return;
    float minY = points[0].y, maxY = points[0].y;
    for (const Vec2 &p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int y0 = std::max(0, int(std::floor(minY)));
    int y1 = std::min(canvas.height - 1, int(std::ceil(maxY)));
    const int subRows = 4;
    std::vector<float> coverage(canvas.width);
    std::vector<float> crossings;
    for (int y = y0; y <= y1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int s = 0; s < subRows; ++s) {
            float sy = y + (s + 0.5f) / subRows;
            crossings.clear();
            for (size_t i = 0; i < points.size(); ++i) {
                Vec2 a = points[i], b = points[(i + 1) % points.size()];
                // The one-sided test counts a vertex shared by two edges once where the outline
                // passes through the sub-row, which keeps the crossings in pairs. It also drops
                // level edges, so the division below never meets a zero height.
                if ((a.y <= sy) == (b.y <= sy))
                    continue;
                crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings alternate between entering and leaving the shape, so areas that an
            // outline wraps twice stay empty.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                accumulateSpan(coverage, crossings[i], crossings[i + 1], 1.0f / subRows);
        }
        for (int x = 0; x < canvas.width; ++x)
            if (coverage[x] > 0.0f)
                blendPixel(canvas, x, y, colour, alpha * std::min(coverage[x], 1.0f));
    }
}

void fillQuad(Canvas &canvas, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgb colour, float alpha)
{
    fillPolygon(canvas, {a, b, c, d}, colour, alpha);
}

// Clamping t measures to the nearer end for points beyond the segment, which gives lines round
// caps; when a equals b it is the distance to that point.
static float segmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0.0f ? clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2) : 0.0f;
    float ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

void drawLine(Canvas &canvas, Vec2 a, Vec2 b, float width, Rgb colour, float alpha)
{
    float half = width * 0.5f;
    int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - half - 1)));
    int x1 = std::min(canvas.width - 1, int(std::ceil(std::max(a.x, b.x) + half + 1)));
    int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - half - 1)));
    int y1 = std::min(canvas.height - 1, int(std::ceil(std::max(a.y, b.y) + half + 1)));
    // Lines thinner than a pixel keep their full extent and fade instead.
    float fade = std::min(1.0f, width);
    // A width of 0.5 is drawn with half 0.5 and fade 0.5, a pixel's extent at half strength. For a
    // width of 3 the alpha is full up to 1 px from the centre line, half at 1.5 and gone at 2.
    half = std::max(half, 0.5f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = segmentDistance({x + 0.5f, y + 0.5f}, a, b);
            blendPixel(canvas, x, y, colour, alpha * fade * clamp01(half - d + 0.5f));
        }
}

void drawPolyline(Canvas &canvas, const std::vector<Vec2> &points, float width, Rgb colour, float alpha)
{
    for (size_t i = 0; i + 1 < points.size(); ++i)
        drawLine(canvas, points[i], points[i + 1], width, colour, alpha);
}

void fillDisc(Canvas &canvas, Vec2 centre, float radius, Rgb colour, float alpha, float soft)
{
    fillEllipse(canvas, centre, radius, radius, colour, alpha, soft);
}

void fillEllipse(Canvas &canvas, Vec2 centre, float rx, float ry, Rgb colour, float alpha, float soft)
{
    if (rx <= 0.0f || ry <= 0.0f)
        return;
    int x0 = std::max(0, int(std::floor(centre.x - rx - soft)));
    int x1 = std::min(canvas.width - 1, int(std::ceil(centre.x + rx + soft)));
    int y0 = std::max(0, int(std::floor(centre.y - ry - soft)));
    int y1 = std::min(canvas.height - 1, int(std::ceil(centre.y + ry + soft)));
    float r = std::min(rx, ry);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - centre.x) / rx, dy = (y + 0.5f - centre.y) / ry;
            // Distance outside the rim, measured in pixels along the smaller radius.
            float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * r;
            // The fade straddles the rim: with radius 10 and soft 4 a disc is solid to 8 px, half
            // covered at 10 and gone at 12. The floor on soft avoids a division by zero for a hard
            // edge.
            blendPixel(canvas, x, y, colour, alpha * clamp01(0.5f - d / std::max(soft, 1e-3f)));
        }
}

void addGlow(Canvas &canvas, Vec2 centre, float radius, Rgb colour, float intensity)
{
    // At three radii exp(-9) is about 0.0001, far below one 8-bit step at intensity 1, so the
    // square can end there unseen.
    float reach = radius * 3.0f;
    int x0 = std::max(0, int(centre.x - reach)), x1 = std::min(canvas.width - 1, int(centre.x + reach));
    int y0 = std::max(0, int(centre.y - reach)), y1 = std::min(canvas.height - 1, int(centre.y + reach));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - centre.x) / radius, dy = (y + 0.5f - centre.y) / radius;
            addPixel(canvas, x, y, scale(colour, intensity * std::exp(-(dx * dx + dy * dy))));
        }
}

std::vector<uint8_t> toRgb8(const Canvas &canvas)
{
    std::vector<uint8_t> bytes(canvas.pixels.size() * 3);
    auto to8 = [](float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        bytes[i * 3] = to8(canvas.pixels[i].r);
        bytes[i * 3 + 1] = to8(canvas.pixels[i].g);
        bytes[i * 3 + 2] = to8(canvas.pixels[i].b);
    }
    return bytes;
}

Canvas resample(const Canvas &source, int width, int height)
{
    Canvas out = makeCanvas(width, height, {0, 0, 0});
    float sx = float(source.width) / width, sy = float(source.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Blocks follow the truncated edges, so their sizes may differ and each average uses
            // its own count: 5 columns to 2 gives blocks of 2 and 3. The max keeps at least one
            // source pixel per block when enlarging.
            int ax = int(x * sx), bx = std::max(ax + 1, int((x + 1) * sx));
            int ay = int(y * sy), by = std::max(ay + 1, int((y + 1) * sy));
            Rgb sum{0, 0, 0};
            for (int j = ay; j < by; ++j)
                for (int i = ax; i < bx; ++i)
                    sum = add(sum, source.pixels[size_t(j) * source.width + i]);
            pixelAt(out, x, y) = scale(sum, 1.0f / float((bx - ax) * (by - ay)));
        }
    return out;
}

Canvas stretchRows(const Canvas &source, int height)
{
    Canvas out = makeCanvas(source.width, height, {0, 0, 0});
    // Maps first row to first and last to last: 218 rows to 256 gives a step of 217 / 255 = 0.851,
    // so row 1 lies 85% of the way from source row 0 to 1. The mins below keep the last rows
    // inside the source.
    float step = height > 1 ? float(source.height - 1) / float(height - 1) : 0.0f;
    for (int y = 0; y < height; ++y) {
        float at = y * step;
        int above = std::min(int(at), source.height - 1), below = std::min(above + 1, source.height - 1);
        float k = at - float(above);
        for (int x = 0; x < source.width; ++x)
            pixelAt(out, x, y) = mix(source.pixels[size_t(above) * source.width + x],
                                     source.pixels[size_t(below) * source.width + x], k);
    }
    return out;
}

void pasteCanvas(Canvas &target, const Canvas &source, int x, int y)
{
    for (int j = 0; j < source.height; ++j)
        for (int i = 0; i < source.width; ++i)
            blendPixel(target, x + i, y + j, source.pixels[size_t(j) * source.width + i], 1.0f);
}
