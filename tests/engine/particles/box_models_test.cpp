// The tank and the helicopter as the box drawer receives them: batches and counts, the swell, the
// intact shape, the blast paths, the track loop, the turret and the rotors.
#include "audio/music.h"
#include "show/helicopter.h"
#include "show/tank.h"
#include "tests/engine/particles/box_capture.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Call numbers of the tank's groups in the drawer: tracks 0-1 and 2-3, hull 4-5, deck 6, end
// plates 7, turret 8-11, barrel 12.
constexpr int LEFT_TRACK = 0, RIGHT_TRACK = 2, HULL = 4, DECK = 6, PLATES = 7, TURRET = 8, BARREL = 12;
// An instant whose swell is 0 with a silent spectrum: sin(8 pi t) = -1.
constexpr float NO_SWELL = 3.0f / 16.0f;

// One box with its index in its group and the batch it was drawn in.
struct Box {
    const float *c;
    const float *h;
    int i;
    const RecordedBatch *batch;
};

// The boxes of calls first .. first + calls - 1, numbered from 0 as one group.
std::vector<Box> group(const std::vector<RecordedBatch> &batches, int first, int calls)
{
    std::vector<Box> boxes;
    for (int call = first; call < first + calls; call++)
        for (int k = 0; k < batches[call].count; k++)
            boxes.push_back(
                {&batches[call].centres[3 * k], &batches[call].halves[3 * k], (int)boxes.size(), &batches[call]});
    return boxes;
}

class BoxModelTest : public testing::Test {
protected:
    float bins[512] = {};
    float *savedSpectrum = nullptr;

    void SetUp() override
    {
        // Every fixture of this program opens the same context: the first size asked for holds.
        openTestContext(512, 512);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        savedSpectrum = vortSpectrum;
        vortUseSpectrum(bins);
    }
    void TearDown() override { vortUseSpectrum(savedSpectrum); }

    static std::vector<RecordedBatch> tank(float t, float turretAngle, float blastTime)
    {
        BoxRecorder recorder;
        vortDrawTank(t, turretAngle, blastTime);
        return recorder.batches();
    }
    static std::vector<RecordedBatch> helicopter(float t, float rotorAngle)
    {
        BoxRecorder recorder;
        vortDrawHelicopter(t, rotorAngle);
        return recorder.batches();
    }
};

TEST_F(BoxModelTest, BatchesPerModel)
{
    std::vector<int> twelveFull(12, 128);
    std::vector<int> withBarrel = twelveFull;
    withBarrel.push_back(1);
    struct Case {
        const char *name;
        std::function<std::vector<RecordedBatch>()> draw;
        std::vector<int> counts;
    } cases[] = {
        {"intact tank", [] { return tank(0.3f, 0.0f, 0.0f); }, withBarrel},
        {"tank before the blast", [] { return tank(0.3f, 0.0f, -0.5f); }, withBarrel},
        {"blasted tank", [] { return tank(0.3f, 0.0f, 0.01f); }, twelveFull},
        {"helicopter", [] { return helicopter(0.3f, 10.0f); }, {128, 128, 34, 64, 65, 1, 18, 2, 2}},
    };
    for (const Case &c : cases) {
        std::vector<int> counts;
        for (const RecordedBatch &batch : c.draw())
            counts.push_back(batch.count);
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}

// The deck's centre height is the only constant one, so it shows the swell factor alone.
TEST_F(BoxModelTest, SwellFollowsTimeAndBass)
{
    struct Case {
        float t, bass, swell;
    } cases[] = {
        {1.0f / 16.0f, 0.0f, 0.35f},
        {NO_SWELL, 0.0f, 0.0f},
        {0.0f, (float)M_PI / 2.0f, 0.35f},
        {0.0f, -(float)M_PI / 2.0f, 0.0f},
        {0.0f, 0.0f, 0.35f * 0.25f},
    };
    for (const Case &c : cases) {
        bins[0] = c.bass;
        std::vector<RecordedBatch> batches = tank(c.t, 0.0f, 0.0f);
        for (const Box &box : group(batches, DECK, 1)) {
            float size = std::min(1.0f, 0.2f * (box.h[0] + box.h[1] + box.h[2]));
            ASSERT_NEAR(box.c[1], 1.45f * (1.0f + c.swell * size), 1e-5f) << "t " << c.t << ", bass " << c.bass;
        }
    }
}

// Half-extents of one run of boxes: base + scale * table[offset[axis] + 3k].
struct TableUse {
    const char *name;
    int firstCall, calls, firstBox, boxes;
    float base[3], scale[3];
    int offset[3];
};

// Reads every table entry back from the half-extents; where groups share entries (as the offsets
// make them) the values must agree. Returns how many entries were read more than once.
int checkOneTable(const std::vector<RecordedBatch> &batches, const std::vector<TableUse> &uses)
{
    std::map<int, float> table;
    int shared = 0;
    for (const TableUse &use : uses) {
        std::vector<Box> boxes = group(batches, use.firstCall, use.calls);
        for (int k = use.firstBox; k < use.firstBox + use.boxes; k++) {
            for (int axis = 0; axis < 3; axis++) {
                float value = (boxes[k].h[axis] - use.base[axis]) / use.scale[axis];
                EXPECT_GE(value, -1e-4f) << use.name << " box " << k << " axis " << axis;
                EXPECT_LE(value, 1.0006f) << use.name << " box " << k << " axis " << axis;
                int index = use.offset[axis] + 3 * k;
                auto [entry, fresh] = table.insert({index, value});
                if (!fresh) {
                    shared++;
                    EXPECT_NEAR(entry->second, value, 1e-4f) << use.name << " box " << k << " axis " << axis;
                }
            }
        }
    }
    return shared;
}

TEST_F(BoxModelTest, HalfExtentsReadTheirTables)
{
    const std::vector<TableUse> tankUses = {
        {"left track", LEFT_TRACK, 2, 0, 256, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0, 1, 2}},
        {"right track", RIGHT_TRACK, 2, 0, 256, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {128, 129, 130}},
        {"hull", HULL, 2, 0, 256, {0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}, {256, 257, 258}},
        {"deck", DECK, 1, 0, 128, {0.25f, 0.025f, 0.25f}, {0.25f, 0.1f, 0.25f}, {256, 257, 258}},
        {"end plates", PLATES, 1, 0, 128, {0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}, {512, 513, 514}},
        {"turret", TURRET, 4, 0, 512, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {256, 257, 258}},
    };
    // The groups overlap in R: the right track starts inside the left one; hull, deck, turret and
    // end plates share entries.
    EXPECT_GT(checkOneTable(tank(0.4f, 0.0f, 0.0f), tankUses), 1500);

    const std::vector<TableUse> helicopterUses = {
        {"fuselage", 0, 2, 0, 256, {0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}, {132, 833, 283}},
        {"main hub", 2, 1, 0, 32, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {129, 825, 512}},
        {"low pods", 3, 1, 1, 31, {0.1f, 0.1f, 0.5f}, {0.1f, 0.1f, 0.4f}, {1292, 1833, 1834}},
        {"high pods", 3, 1, 32, 32, {0.2f, 0.2f, 0.3f}, {0.2f, 0.2f, 0.3f}, {1292, 1833, 1834}},
        {"tail boom", 4, 1, 0, 64, {0.15f, 0.15f, 0.15f}, {0.15f, 0.15f, 0.15f}, {2148, 1222, 2414}},
        {"tail hub", 6, 1, 0, 16, {0.05f, 0.05f, 0.05f}, {0.05f, 0.05f, 0.05f}, {129, 825, 512}},
    };
    // The hubs share all their tail entries, the fuselage meets the main hub and the pods.
    EXPECT_GT(checkOneTable(helicopter(0.4f, 0.0f), helicopterUses), 100);
}

// Distance of (y, z) from the track loop: runs at y 0 and 1 from z -2 to 2, half-circles of
// radius 0.5 around (0.5, +-2).
float distanceFromLoop(float y, float z)
{
    float nearestZ = std::max(-2.0f, std::min(2.0f, z));
    return std::fabs(std::hypot(y - 0.5f, z - nearestZ) - 0.5f);
}

TEST_F(BoxModelTest, IntactTankShape)
{
    std::vector<RecordedBatch> batches = tank(NO_SWELL, 0.0f, 0.0f);
    ASSERT_EQ(batches.size(), 13u);
    // Centre ranges per group (model space, no swell) and the half-extent range.
    struct Envelope {
        const char *name;
        int first, calls;
        float lo[3], hi[3];
        float halfLo[3], halfHi[3];
    } envelopes[] = {
        {"left track", LEFT_TRACK, 2, {-1.6f, -0.1f, -2.6f}, {-1.4f, 1.1f, 2.6f}, {0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}},
        {"right track", RIGHT_TRACK, 2, {1.4f, -0.1f, -2.6f}, {1.6f, 1.1f, 2.6f}, {0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}},
        {"hull", HULL, 2, {-0.8f, 0.5f, -1.75f}, {0.8f, 1.0f, 1.75f}, {0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}},
        {"deck", DECK, 1, {-1.25f, 1.45f, -1.8f}, {1.25f, 1.45f, 1.8f}, {0.25f, 0.025f, 0.25f}, {0.5f, 0.125f, 0.5f}},
        {"end plates", PLATES, 1, {-0.4f, 0.8f, -2.2f}, {0.4f, 1.0f, 2.2f}, {0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}},
        {"turret", TURRET, 4, {-1.0f, 1.55f, -1.0f}, {1.0f, 1.95f, 1.0f}, {0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}},
    };
    // The random table reaches just above 1, so half-extents may pass their range by a hair.
    const float eps = 1e-4f, halfEps = 5e-4f;
    for (const Envelope &e : envelopes) {
        for (const Box &box : group(batches, e.first, e.calls)) {
            for (int axis = 0; axis < 3; axis++) {
                EXPECT_GE(box.c[axis], e.lo[axis] - eps) << e.name << " box " << box.i << " axis " << axis;
                EXPECT_LE(box.c[axis], e.hi[axis] + eps) << e.name << " box " << box.i << " axis " << axis;
                EXPECT_GE(box.h[axis], e.halfLo[axis] - halfEps) << e.name << " box " << box.i << " axis " << axis;
                EXPECT_LE(box.h[axis], e.halfHi[axis] + halfEps) << e.name << " box " << box.i << " axis " << axis;
            }
        }
    }
    // Odd plates at the front, even ones at the rear; the turret within its disc.
    for (const Box &box : group(batches, PLATES, 1))
        EXPECT_GT(box.i % 2 ? box.c[2] : -box.c[2], 1.9f) << "plate " << box.i;
    for (const Box &box : group(batches, TURRET, 4))
        EXPECT_LE(std::hypot(box.c[0], box.c[2]), 1.0f + eps) << "turret box " << box.i;
    // The links ride their loop, a quarter-turn's worth of them on each run.
    for (int first : {LEFT_TRACK, RIGHT_TRACK}) {
        int topRun = 0;
        for (const Box &box : group(batches, first, 2)) {
            EXPECT_LE(distanceFromLoop(box.c[1], box.c[2]), 0.1f * std::sqrt(2.0f) + eps) << "link " << box.i;
            topRun += box.c[1] > 0.85f && std::fabs(box.c[2]) < 1.9f;
        }
        // 4 of the loop's 8 + 2 pi units, less the ends within 0.1 of the half-circles.
        EXPECT_NEAR(topRun, 256 * 3.8 / (8 + 2 * M_PI), 4) << "track " << first;
    }
    // The whole model sits 0.1 lower; the barrel runs from (0, 1.8, 0) up 15 degrees forward,
    // hinged 1 ahead of the turret's centre.
    const RecordedBatch &barrel = batches[BARREL];
    float hull0[3];
    batchToWorld(batches[HULL], batches[HULL].centres.data(), hull0);
    EXPECT_NEAR(hull0[1], batches[HULL].centres[1] - 0.1f, 1e-5f);
    const float rear[3] = {0.0f, 1.8f, 0.0f}, axis[3] = {0.0f, 0.0f, 1.0f};
    float rearWorld[3], axisWorld[3];
    batchToWorld(barrel, rear, rearWorld);
    batchDirection(barrel, axis, axisWorld);
    const float a = (float)(15.0 * M_PI / 180.0);
    const float expectRear[3] = {0.0f, 1.8f * std::cos(a) - 0.1f, 1.0f - 1.8f * std::sin(a)};
    const float expectAxis[3] = {0.0f, std::sin(a), std::cos(a)};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(rearWorld[k], expectRear[k], 1e-5f) << k;
        EXPECT_NEAR(axisWorld[k], expectAxis[k], 1e-5f) << k;
    }
    EXPECT_EQ(barrel.centres, std::vector<float>({0.0f, 1.8f, 2.0f}));
    EXPECT_EQ(barrel.halves, std::vector<float>({0.1f, 0.1f, 2.0f}));
}

TEST_F(BoxModelTest, TurretAngleTurnsOnlyTurretAndBarrel)
{
    std::vector<RecordedBatch> straight = tank(0.6f, 0.0f, 0.0f);
    std::vector<RecordedBatch> turned = tank(0.6f, 90.0f, 0.0f);
    ASSERT_EQ(straight.size(), turned.size());
    for (size_t call = 0; call < straight.size(); call++) {
        ASSERT_EQ(straight[call].centres, turned[call].centres) << "call " << call;
        for (int k = 0; k < straight[call].count; k++) {
            float before[3], after[3];
            batchToWorld(straight[call], &straight[call].centres[3 * k], before);
            batchToWorld(turned[call], &turned[call].centres[3 * k], after);
            // A quarter turn about y takes (x, z) to (z, -x).
            bool turns = (int)call >= TURRET;
            float expect[3] = {turns ? before[2] : before[0], before[1], turns ? -before[0] : before[2]};
            for (int axis = 0; axis < 3; axis++)
                ASSERT_NEAR(after[axis], expect[axis], 1e-4f) << "call " << call << " box " << k;
        }
    }
}

// A box that starts above ground leaves it radially (x and z scale alike) and never goes below
// height 0, landing there for good; a box that starts at or below height 0 has landed already.
TEST_F(BoxModelTest, BlastPaths)
{
    const float t = 0.3f;
    std::vector<RecordedBatch> intact = tank(t, 0.0f, 0.0f);
    int belowGround = 0;
    for (float blastTime : {0.05f, 0.3f, 1000.0f}) {
        std::vector<RecordedBatch> flying = tank(t, 0.0f, blastTime);
        ASSERT_EQ(flying.size(), 12u);
        int moved = 0, aloft = 0;
        for (size_t call = 0; call < flying.size(); call++) {
            ASSERT_EQ(intact[call].halves, flying[call].halves);
            for (int k = 0; k < flying[call].count; k++) {
                const float *p = &intact[call].centres[3 * k];
                const float *q = &flying[call].centres[3 * k];
                if (p[1] <= 0.0f) {
                    belowGround++;
                    for (int axis = 0; axis < 3; axis++)
                        ASSERT_EQ(q[axis], p[axis]) << "call " << call << " box " << k;
                    continue;
                }
                ASSERT_GE(q[1], -1e-4f) << "call " << call << " box " << k << " at " << blastTime;
                ASSERT_NEAR(q[0] * p[2], q[2] * p[0], 1e-3f * (1.0f + std::fabs(q[0] * p[2])));
                ASSERT_GE(std::fabs(q[0]), std::fabs(p[0]) - 1e-5f);
                if (blastTime > 100.0f) {
                    ASSERT_NEAR(q[1], 0.0f, 1e-3f) << "call " << call << " box " << k;
                }
                moved += std::fabs(q[0] - p[0]) + std::fabs(q[2] - p[2]) > 0.05f;
                aloft += q[1] > 0.2f;
            }
        }
        EXPECT_GT(moved, 500) << blastTime;
        if (blastTime < 1.0f) {
            EXPECT_GT(aloft, 500) << blastTime;
        }
    }
    // Some links of the lower run start below ground at this instant.
    EXPECT_GT(belowGround, 0);
}

// Links go once round their loop per unit of time, for negative times too; only the jitter
// (0.1 per axis, swelled by at most 1 + 0.35 * 0.2 * 0.6 for a link) tells t from t + 1.
TEST_F(BoxModelTest, TrackLinksRepeatEveryUnitOfTime)
{
    for (float t : {0.3f, -0.3f, -2.6f}) {
        std::vector<RecordedBatch> now = tank(t, 0.0f, 0.0f);
        std::vector<RecordedBatch> later = tank(t + 1.0f, 0.0f, 0.0f);
        for (int call = LEFT_TRACK; call < HULL; call++)
            for (int k = 0; k < 3 * now[call].count; k++)
                ASSERT_NEAR(now[call].centres[k], later[call].centres[k], 0.21f) << "t " << t << ", call " << call;
    }
}

TEST_F(BoxModelTest, RotorAngles)
{
    std::vector<RecordedBatch> at0 = helicopter(0.7f, 0.0f);
    std::vector<RecordedBatch> at360 = helicopter(0.7f, 360.0f);
    std::vector<RecordedBatch> at90 = helicopter(0.7f, 90.0f);
    ASSERT_EQ(at0.size(), 9u);
    for (size_t call = 0; call < at0.size(); call++) {
        for (int k = 0; k < at0[call].count; k++) {
            float a[3], b[3];
            batchToWorld(at0[call], &at0[call].centres[3 * k], a);
            batchToWorld(at360[call], &at360[call].centres[3 * k], b);
            for (int axis = 0; axis < 3; axis++)
                ASSERT_NEAR(a[axis], b[axis], 1e-4f) << "call " << call << " box " << k;
        }
    }
    // Main rotor (call 2): the hub a quarter turn about y, and blade 32 lies where blade 33 lay.
    for (int k = 0; k < 32; k++) {
        float a[3], b[3];
        batchToWorld(at0[2], &at0[2].centres[3 * k], a);
        batchToWorld(at90[2], &at90[2].centres[3 * k], b);
        EXPECT_NEAR(b[0], a[2], 1e-4f) << "hub box " << k;
        EXPECT_NEAR(b[1], a[1], 1e-4f) << "hub box " << k;
        EXPECT_NEAR(b[2], -a[0], 1e-4f) << "hub box " << k;
    }
    struct Blade {
        int call, k;
        float long0[3], long90[3];
    } blades[] = {
        // Main blade along x turns to z about y.
        {2, 32, {6, 0, 0}, {0, 0, -6}},
        {2, 33, {0, 0, 6}, {6, 0, 0}},
        // Tail blades turn about x: y to z.
        {6, 16, {0, 1.25f, 0}, {0, 0, 1.25f}},
        {6, 17, {0, 0, 1.25f}, {0, -1.25f, 0}},
    };
    for (const Blade &blade : blades) {
        for (auto [batches, expect] : {std::make_pair(&at0, blade.long0), std::make_pair(&at90, blade.long90)}) {
            const RecordedBatch &batch = (*batches)[blade.call];
            const float *h = &batch.halves[3 * blade.k];
            int longest = (int)(std::max_element(h, h + 3) - h);
            float along[3] = {0, 0, 0}, world[3];
            along[longest] = h[longest];
            batchDirection(batch, along, world);
            for (int axis = 0; axis < 3; axis++)
                EXPECT_NEAR(world[axis], expect[axis], 1e-4f) << "blade " << blade.k << " of call " << blade.call;
        }
    }
}

TEST_F(BoxModelTest, HelicopterExtentAndTaper)
{
    std::vector<RecordedBatch> batches = helicopter(1.3f, 0.0f);
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const RecordedBatch &batch : batches) {
        for (int k = 0; k < batch.count; k++) {
            for (int corner = 0; corner < 8; corner++) {
                float p[3], w[3];
                for (int axis = 0; axis < 3; axis++)
                    p[axis] = batch.centres[3 * k + axis] +
                              (corner >> axis & 1 ? 1.0f : -1.0f) * batch.halves[3 * k + axis];
                batchToWorld(batch, p, w);
                for (int axis = 0; axis < 3; axis++) {
                    lo[axis] = std::min(lo[axis], w[axis]);
                    hi[axis] = std::max(hi[axis], w[axis]);
                }
            }
        }
    }
    // The main blades reach 6 across and ahead; the fin's top and the tail blade reach back to 9.
    EXPECT_NEAR(lo[0], -6.0f, 1e-4f);
    EXPECT_NEAR(hi[0], 6.0f, 1e-4f);
    EXPECT_NEAR(hi[2], 6.0f, 1e-4f);
    EXPECT_NEAR(lo[2], -9.0f, 0.05f);
    // The lowest point is a skid foot's inner rear corner, (0.5, 0.9, 0.3) out from the skid's
    // pivot, tilted 15 degrees about z and 50 about x, 1.5 below the centre line.
    const double z15 = 15.0 * M_PI / 180.0, x50 = 50.0 * M_PI / 180.0;
    const double footY = 0.5 * std::sin(z15) - 0.9 * std::cos(z15);
    EXPECT_NEAR(lo[1], footY * std::cos(x50) - 0.3 * std::sin(x50) - 1.5, 1e-4);
    int ends = 0, middle = 0;
    for (const Box &box : group(batches, 0, 2)) {
        float z = box.c[2];
        if (std::fabs(z) > 2.7f) {
            // Taper above 0.8: x at most 0.6 of full width, y pulled to -0.5.
            ends++;
            EXPECT_LE(std::fabs(box.c[0]), 0.35f * 0.6f + 1e-5f) << box.i;
            EXPECT_GE(box.c[1], -0.65f - 1e-5f) << box.i;
            EXPECT_LE(box.c[1], -0.25f + 1e-5f) << box.i;
        } else if (std::fabs(z) <= 1.5f) {
            middle += std::fabs(box.c[1]) > 0.5f;
        }
    }
    EXPECT_GT(ends, 20);
    EXPECT_GT(middle, 10);
}

} // namespace
