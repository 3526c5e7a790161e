// The eight chart slides: production, a mature province, price, the peak, reserves, cost,
// discoveries against consumption and use by sector. Figures are invented but plausible.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "media.h"
#include "scenery.h"

namespace {

// Paints the chart slides from figures held in the code. Each chart starts with drawPage, which
// fills the whole canvas and so must come first. All but the reserves chart, which scales its bars
// itself, then set up a Plot that maps data units to pixels through toCanvas, draw the grid and
// axis labels, and lay the data on top. Later drawing covers earlier drawing, so the order of
// calls is the stacking order. Page positions are fixed pixels that suit a 640 by 480 canvas.
const Rgb kAmber = rgb8(242, 162, 44);
const Rgb kRed = rgb8(214, 64, 44);
const Rgb kTeal = rgb8(64, 168, 178);
const Rgb kSlate = rgb8(120, 124, 150);
const Rgb kText = rgb8(226, 226, 226);
const Rgb kMuted = rgb8(140, 142, 150);

// The first four numbers are the plot's pixel rectangle, the other four the data range shown in
// it. Neither range may be empty, since toCanvas divides by its width.
struct Plot {
    float left, top, right, bottom;
    float xmin, xmax, ymin, ymax;
};

// Holds data units such as year and value; Vec2 holds pixels, and toCanvas turns one into the
// other.
struct Point {
    float x, y;
};

// Canvas y grows downward, so values count up from the bottom edge: on a 0 to 100 axis between 410
// and 120, 50 lands at 410 - 0.5 * 290 = 265. Nothing is clamped, so data beyond the range is
// drawn outside the plot.
Vec2 toCanvas(const Plot &p, float x, float y)
{
    return {p.left + (x - p.xmin) / (p.xmax - p.xmin) * (p.right - p.left),
            p.bottom - (y - p.ymin) / (p.ymax - p.ymin) * (p.bottom - p.top)};
}

std::string number(float v)
{
    return std::to_string(int(std::lround(v)));
}

// Dark page, title, subtitle and footnote shared by every chart.
void drawPage(Canvas &canvas, const Fonts &fonts, const char *title, const char *subtitle)
{
    fillVerticalGradient(canvas, rgb8(22, 24, 34), rgb8(8, 9, 13));
    fillRect(canvas, 36, 34, 42, 76, kAmber, 1.0f);
    drawText(canvas, fonts.bold, 30, 54, 62, title, kText);
    drawText(canvas, fonts.sans, 15, 54, 86, subtitle, kMuted);
    drawText(canvas, fonts.sans, 11, 36, 462, "VORT research desk \xC2\xB7 figures illustrative", kMuted, 0.8f);
}

// Horizontal grid with value labels on the left.
void drawValueGrid(Canvas &canvas, const Fonts &fonts, const Plot &p, float step, const std::string &prefix)
{
    // The small slack keeps the top line when repeated adding leaves v a little over ymax. The
    // first pass has v exactly equal to ymin, which makes that line the brighter axis. step must
    // be above zero or the loop never ends.
    for (float v = p.ymin; v <= p.ymax + 1e-3f; v += step) {
        Vec2 a = toCanvas(p, p.xmin, v);
        fillRect(canvas, p.left, a.y, p.right, a.y + 1, {1, 1, 1}, v == p.ymin ? 0.45f : 0.09f);
        std::string label = prefix + number(v);
        drawText(canvas, fonts.sans, 13, p.left - 10 - textWidth(fonts.sans, 13, label), a.y + 4, label, kMuted);
    }
}

void drawYearLabels(Canvas &canvas, const Fonts &fonts, const Plot &p, float step)
{
    // Labels count from xmin, so the range has to be a whole number of steps to get one at the
    // right edge: 1930 to 2020 by 15 gives seven.
    for (float year = p.xmin; year <= p.xmax + 1e-3f; year += step) {
        Vec2 a = toCanvas(p, year, p.ymin);
        fillRect(canvas, a.x, a.y, a.x + 1, a.y + 5, {1, 1, 1}, 0.45f);
        drawTextCentred(canvas, fonts.sans, 13, a.x, a.y + 21, number(year), kMuted);
    }
}

// Smooth curve through key points (cosine easing between neighbours).
float keyValue(const std::vector<Point> &keys, float x)
{
    // Keys must be non-empty and sorted by x; outside them the end values hold.
    if (x <= keys.front().x)
        return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (x <= keys[i].x) {
            float t = (x - keys[i - 1].x) / (keys[i].x - keys[i - 1].x);
            // Easing makes the curve level at each key and keeps it between its neighbours. From
            // 9.6 in 1970 to 8.1 in 1976, x = 1971.5 is t = 0.25, eased to 0.146, which gives
            // 9.38.
            t = 0.5f - 0.5f * std::cos(3.14159f * t);
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * t;
        }
    return keys.back().y;
}

std::vector<Vec2> sampleSeries(const Plot &p, const std::vector<Point> &keys, float step, float wobble, uint64_t seed)
{
    Rng rng = makeRng(seed);
    std::vector<Vec2> pts;
    for (float x = keys.front().x; x <= keys.back().x + 1e-3f; x += step) {
        // The wobble multiplies the value, so high stretches shake by more pixels than low ones.
        float y = keyValue(keys, x) * (1.0f + wobble * (nextFloat(rng) - 0.5f));
        pts.push_back(toCanvas(p, x, y));
    }
    return pts;
}

// Fills the area between a series and the plot's baseline, fading toward the baseline.
void fillUnder(Canvas &canvas, const Plot &p, const std::vector<Vec2> &pts, Rgb colour, float alpha)
{
    // Points run left to right, so adding the right and then the left baseline corner closes the
    // outline without crossing it. The whole area gets one alpha, and pts must not be empty.
    std::vector<Vec2> poly = pts;
    poly.push_back({pts.back().x, p.bottom});
    poly.push_back({pts.front().x, p.bottom});
    fillPolygon(canvas, poly, colour, alpha);
}

void drawLegend(Canvas &canvas, const Fonts &fonts, float x, float y, const char *label, Rgb colour)
{
    fillRect(canvas, x, y - 10, x + 14, y + 2, colour, 1.0f);
    drawText(canvas, fonts.sans, 13, x + 20, y + 1, label, kText);
}

// A negative dy puts the label above the point, a positive one below it. An empty label leaves
// just the dot and its stem, for callers that set the words elsewhere.
void drawCallout(Canvas &canvas, const Fonts &fonts, Vec2 at, float dy, const char *label)
{
    drawLine(canvas, at, {at.x, at.y + dy}, 1.0f, kText, 0.7f);
    fillDisc(canvas, at, 3.5f, kText, 1.0f);
    drawTextCentred(canvas, fonts.sans, 13, at.x, at.y + dy + (dy < 0 ? -6 : 16), label, kText);
}

void drawVerticalBars(Canvas &canvas, const Plot &p, const std::vector<float> &values, float width, Rgb colour,
                      Rgb last)
{
    // Bars share the plot's width evenly and ignore its x range: 15 values over 518 px get slots
    // of 34.5 px, and a width of 0.66 fills 22.8 of them.
    float slot = (p.right - p.left) / values.size();
    for (size_t i = 0; i < values.size(); ++i) {
        float cx = p.left + slot * (i + 0.5f);
        float top = toCanvas(p, p.xmin, values[i]).y;
        Rgb c = i + 1 == values.size() ? last : colour;
        fillRect(canvas, cx - slot * width * 0.5f, top, cx + slot * width * 0.5f, p.bottom, c, 1.0f);
        fillRect(canvas, cx - slot * width * 0.5f, top, cx + slot * width * 0.5f, top + 2, {1, 1, 1}, 0.35f);
    }
}

}  // namespace

void drawWorldProductionChart(Canvas &canvas, const Fonts &fonts)
{
    drawPage(canvas, fonts, "World oil production", "million barrels per day, every fifth year");
    Plot p{86, 120, 604, 410, 0, 15, 0, 100};
    drawValueGrid(canvas, fonts, p, 20, "");
    const std::vector<float> values = {10.4f, 15.4f, 21.0f, 31.8f, 45.9f, 55.8f, 62.9f, 57.4f,
                                       65.5f, 68.1f, 74.9f, 81.3f, 86.6f, 91.6f, 94.7f};
    drawVerticalBars(canvas, p, values, 0.66f, kAmber, rgb8(255, 214, 120));
    // Every second bar is labelled, and bar i stands for 1950 + 5 * i, so 15 bars end at 2020.
    for (int i = 0; i < 15; i += 2) {
        float cx = p.left + (p.right - p.left) / 15 * (i + 0.5f);
        drawTextCentred(canvas, fonts.sans, 13, cx, p.bottom + 21, number(1950 + 5 * i), kMuted);
    }
    // Bar 6, the year 1980, has its centre at 6.5 slots; its value 62.9 is repeated here and must
    // follow the table.
    drawCallout(canvas, fonts, {p.left + (p.right - p.left) / 15 * 6.5f, toCanvas(p, 0, 62.9f).y - 8}, -40,
                "first shocks");
}

void drawProvinceOutputChart(Canvas &canvas, const Fonts &fonts)
{
    drawPage(canvas, fonts, "Output of a mature province", "crude oil, million barrels per day");
    Plot p{86, 120, 604, 410, 1920, 2020, 0, 14};
    drawValueGrid(canvas, fonts, p, 2, "");
    drawYearLabels(canvas, fonts, p, 20);
    const std::vector<Point> keys = {{1920, 1.2f}, {1930, 2.5f}, {1940, 3.7f},  {1950, 5.4f},
                                     {1960, 7.0f}, {1970, 9.6f}, {1976, 8.1f},  {1985, 9.0f},
                                     {1990, 7.4f}, {2000, 5.8f}, {2008, 5.0f},  {2012, 6.5f},
                                     {2015, 9.4f}, {2016, 8.8f}, {2019, 12.3f}, {2020, 11.3f}};
    std::vector<Vec2> pts = sampleSeries(p, keys, 1, 0.03f, 5);
    fillUnder(canvas, p, pts, kTeal, 0.25f);
    drawPolyline(canvas, pts, 3.0f, kTeal, 1.0f);
    drawCallout(canvas, fonts, toCanvas(p, 1970, 9.7f), -36, "first peak");
    drawCallout(canvas, fonts, toCanvas(p, 2008, 5.1f), -70, "the long decline");
    drawCallout(canvas, fonts, toCanvas(p, 2019, 12.4f), 1, "");
    drawText(canvas, fonts.sans, 13, toCanvas(p, 2000, 12.9f).x, toCanvas(p, 2000, 12.9f).y, "fracking", kText);
}

void drawPriceChart(Canvas &canvas, const Fonts &fonts)
{
    drawPage(canvas, fonts, "Price per barrel", "crude oil, dollars per barrel, monthly");
    Plot p{86, 120, 604, 410, 1970, 2020, 0, 150};
    drawValueGrid(canvas, fonts, p, 25, "$");
    drawYearLabels(canvas, fonts, p, 10);
    const std::vector<Point> keys = {{1970, 1.8f},  {1973.5f, 3.3f}, {1974.2f, 11},  {1978, 14},    {1980.5f, 37},
                                     {1985, 27},    {1986.3f, 13},   {1990.7f, 33},  {1991.5f, 20}, {1994, 16},
                                     {1998.9f, 11}, {2000.5f, 30},   {2003, 29},     {2005.6f, 62}, {2008.5f, 139},
                                     {2009.1f, 41}, {2011.3f, 114},  {2014.4f, 106}, {2016, 29},    {2018.7f, 76},
                                     {2020.3f, 19}, {2020.99f, 48}};
    std::vector<Vec2> pts = sampleSeries(p, keys, 1.0f / 12.0f, 0.08f, 9);
    fillUnder(canvas, p, pts, kAmber, 0.16f);
    drawPolyline(canvas, pts, 2.0f, kAmber, 1.0f);
    drawCallout(canvas, fonts, toCanvas(p, 1974.2f, 11), -40, "embargo");
    drawCallout(canvas, fonts, toCanvas(p, 1980.5f, 37), -40, "revolution");
    drawCallout(canvas, fonts, toCanvas(p, 2008.5f, 139), 40, "");
    drawText(canvas, fonts.sans, 13, toCanvas(p, 2008.5f, 139).x - 130, toCanvas(p, 2008.5f, 139).y + 5, "record high",
             kText);
}

void drawPeakChart(Canvas &canvas, const Fonts &fonts)
{
    drawPage(canvas, fonts, "The peak", "production of a finite resource, percent of the maximum");
    Plot p{86, 120, 604, 410, 1900, 2100, 0, 100};
    drawValueGrid(canvas, fonts, p, 25, "");
    drawYearLabels(canvas, fonts, p, 25);
    std::vector<Vec2> pts;
    auto curve = [](float year) {
        // Slope of a logistic curve scaled to its top: e is 1 in 2010, which gives 100, and ten
        // years either side give about 90.
        float e = std::exp(-0.065f * (year - 2010));
        return 100.0f * 4.0f * e / ((1 + e) * (1 + e));
    };
    for (float year = 1900; year <= 2100; year += 1)
        pts.push_back(toCanvas(p, year, curve(year)));
    fillUnder(canvas, p, pts, kAmber, 0.35f);
    drawPolyline(canvas, pts, 3.0f, kAmber, 1.0f);
    Rng rng = makeRng(77);
    // The dots scatter around the same curve but stop at 2020, while the model line runs on to
    // 2100.
    for (float year = 1900; year <= 2020; year += 4)
        fillDisc(canvas, toCanvas(p, year, curve(year) * (0.92f + 0.16f * nextFloat(rng))), 3.0f, kText, 1.0f);
    Vec2 top = toCanvas(p, 2010, 100);
    for (float y = top.y; y < p.bottom; y += 10)
        drawLine(canvas, {top.x, y}, {top.x, y + 5}, 1.5f, kText, 0.6f);
    drawTextCentred(canvas, fonts.bold, 18, top.x, top.y - 8, "PEAK", kText);
    drawLegend(canvas, fonts, 440, 150, "model", kAmber);
    drawLegend(canvas, fonts, 440, 172, "measured", kText);
}

void drawReservesChart(Canvas &canvas, const Fonts &fonts)
{
    drawPage(canvas, fonts, "Proven reserves by region", "billion barrels");
    struct Entry {
        const char *region;
        float value;
    };
    const Entry entries[] = {{"Middle East", 836},   {"South & Central America", 325},
                             {"North America", 236}, {"Eurasia", 146},
                             {"Africa", 125},        {"Asia Pacific", 45},
                             {"Europe", 14}};
    const float left = 230, right = 560, top = 130, rowH = 42;
    for (int i = 0; i < 7; ++i) {
        float y = top + i * rowH;
        // 900 is the full scale over 330 px, so 836 draws about 306 px and leaves room for the
        // figure after the bar.
        float w = entries[i].value / 900.0f * (right - left);
        drawText(canvas, fonts.sans, 15, left - 14 - textWidth(fonts.sans, 15, entries[i].region), y + 22,
                 entries[i].region, kText);
        fillRect(canvas, left, y + 6, left + w, y + 30, i == 0 ? kAmber : mix(kAmber, kSlate, 0.55f), 1.0f);
        drawText(canvas, fonts.bold, 14, left + w + 8, y + 23, number(entries[i].value), kText);
    }
    fillRect(canvas, left - 1, top, left, top + 7 * rowH, {1, 1, 1}, 0.45f);
}

void drawCostChart(Canvas &canvas, const Fonts &fonts)
{
    drawPage(canvas, fonts, "Cost to produce one barrel", "dollars, by kind of field");
    // The plot ends 20 px higher than on the other charts, which makes room for two lines of
    // labels below it.
    Plot p{86, 120, 604, 390, 0, 7, 0, 90};
    drawValueGrid(canvas, fonts, p, 15, "$");
    const std::vector<float> values = {12, 28, 36, 48, 55, 68, 78};
    const char *labels[][2] = {{"desert", "onshore"}, {"other", "onshore"}, {"shallow", "offshore"}, {"shale", ""},
                               {"deep", "water"},     {"oil", "sands"},     {"arctic", ""}};
    float slot = (p.right - p.left) / 7;
    // One number drives both the dashed line and the red bars: 68 and 78 lie above 60, 55 does
    // not.
    float price = 60;
    for (int i = 0; i < 7; ++i) {
        float cx = p.left + slot * (i + 0.5f), topY = toCanvas(p, 0, values[i]).y;
        fillRect(canvas, cx - slot * 0.32f, topY, cx + slot * 0.32f, p.bottom, values[i] > price ? kRed : kAmber, 1.0f);
        drawTextCentred(canvas, fonts.bold, 13, cx, topY - 6, "$" + number(values[i]), kText);
        drawTextCentred(canvas, fonts.sans, 13, cx, p.bottom + 20, labels[i][0], kMuted);
        drawTextCentred(canvas, fonts.sans, 13, cx, p.bottom + 36, labels[i][1], kMuted);
    }
    float py = toCanvas(p, 0, price).y;
    for (float x = p.left; x < p.right; x += 12)
        drawLine(canvas, {x, py}, {x + 7, py}, 2.0f, kText, 0.9f);
    drawText(canvas, fonts.sans, 13, p.left + 6, py - 6, "market price", kText);
}

void drawDiscoveryChart(Canvas &canvas, const Fonts &fonts)
{
    drawPage(canvas, fonts, "Found versus burned", "billion barrels per year, five-year averages");
    Plot p{86, 120, 604, 410, 1930, 2020, 0, 60};
    drawValueGrid(canvas, fonts, p, 10, "");
    drawYearLabels(canvas, fonts, p, 15);
    const float found[] = {10, 9, 14, 28, 40, 55, 48, 42, 30, 22, 18, 15, 14, 12, 10, 9, 8, 6};
    for (int i = 0; i < 18; ++i) {
        // Each bar fills years 0.6 to 4.4 of its five, which leaves a gap of 1.2 years; 18 bars
        // from 1930 reach 2019.4.
        Vec2 a = toCanvas(p, 1930 + 5.0f * i + 0.6f, found[i]), b = toCanvas(p, 1930 + 5.0f * i + 4.4f, 0);
        fillRect(canvas, a.x, a.y, b.x, b.y, kAmber, 0.9f);
    }
    const std::vector<Point> burned = {{1930, 1.4f},  {1950, 3.8f},  {1970, 16.7f}, {1979, 23.0f},
                                       {1985, 21.0f}, {2000, 28.0f}, {2010, 31.0f}, {2020, 33.0f}};
    std::vector<Vec2> pts = sampleSeries(p, burned, 1, 0.02f, 3);
    drawPolyline(canvas, pts, 3.5f, kRed, 1.0f);
    drawLegend(canvas, fonts, 430, 150, "discovered", kAmber);
    drawLegend(canvas, fonts, 430, 172, "consumed", kRed);
    drawCallout(canvas, fonts, toCanvas(p, 1985, 21.5f), -60, "we burn more than we find");
}

void drawUseChart(Canvas &canvas, const Fonts &fonts)
{
    drawPage(canvas, fonts, "Where the barrel goes", "share of consumption by use, percent");
    Plot p{86, 120, 520, 410, 1970, 2020, 0, 100};
    drawValueGrid(canvas, fonts, p, 20, "");
    drawYearLabels(canvas, fonts, p, 10);
    struct Series {
        const char *label;
        float from, to;
        Rgb colour;
    };
    // Both columns add up to 100 and every series moves by the same easing, so the stack stays at
    // 100 in the years between; a changed share must be balanced in another.
    const Series series[] = {{"transport", 42, 61, kAmber},
                             {"industry", 22, 18, kRed},
                             {"buildings", 15, 8, kTeal},
                             {"power", 14, 4, kSlate},
                             {"other", 7, 9, rgb8(90, 90, 100)}};
    // One running total per year from 1970 to 2020; each series stands on the sum of those before
    // it, so the table's order is the stacking order.
    std::vector<float> base(51, 0.0f);
    for (const Series &s : series) {
        std::vector<Vec2> lower, upper;
        for (int i = 0; i <= 50; ++i) {
            float t = i / 50.0f;
            // The sine bends the change and is zero at both ends, so from and to are still met:
            // transport a quarter of the way along is 42 + 19 * 0.4 = 49.6.
            float share = s.from + (s.to - s.from) * (t + 0.15f * std::sin(6.28318f * t));
            lower.push_back(toCanvas(p, 1970.0f + i, base[i]));
            base[i] += share;
            upper.push_back(toCanvas(p, 1970.0f + i, base[i]));
        }
        std::vector<Vec2> poly = upper;
        // The lower edge goes in backwards so the outline runs round the band; in forward order it
        // would cross itself.
        poly.insert(poly.end(), lower.rbegin(), lower.rend());
        fillPolygon(canvas, poly, s.colour, 0.9f);
        // The label sits level with the middle of its band in 2020.
        float mid = (lower.back().y + upper.back().y) * 0.5f;
        drawLegend(canvas, fonts, p.right + 16, mid + 5, s.label, s.colour);
    }
}
