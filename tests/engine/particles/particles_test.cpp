// The particle renderer: the radix sort against std::stable_sort and its bound, and both entry
// points through the draws they issue (batch split, keep rules, draw order, corners, rotation,
// cross-fade coordinates, colours and the state in force).
#include "app/scratch.h"
#include "particles/particles.h"
#include "host/startup.h"
#include "render/caps.h"
#include "render/numeric.h"
#include "render/render_state.h"
#include "tests/engine/particles/draw_recorder.h"
#include "tests/support/gl_context.h"
#include "tests/support/message_catcher.h"
#include "texture/image_loading.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

uint32_t bitsOf(float f)
{
    uint32_t t;
    memcpy(&t, &f, sizeof t);
    return t;
}

// IEEE order with -0 before +0.
bool keyBefore(const SortPair &a, const SortPair &b)
{
    if (a.key == b.key)
        return std::signbit(a.key) && !std::signbit(b.key);
    return a.key < b.key;
}

void loadPairs(const std::vector<float> &keys)
{
    for (size_t i = 0; i < keys.size(); i++)
        vortSortPairs[i] = SortPair{keys[i], (uint32_t)i};
}

struct Override {
    Override() { setenv("FUCK_VORT", "1", 1); }
    ~Override() { unsetenv("FUCK_VORT"); }
};

} // namespace

TEST(Radixsort, ExampleTables)
{
    struct {
        const char *name;
        std::vector<float> keys;
        std::vector<uint32_t> order;
    } cases[] = {
        {"mixed signs and both zeros", {3.0f, -0.0f, -2.0f, 0.0f, 0.5f}, {2, 1, 3, 4, 0}},
        {"equal keys keep their index order", {1.0f, 1.0f, 1.0f, 0.5f, 1.0f}, {3, 0, 1, 2, 4}},
        {"one pair", {-7.0f}, {0}},
        {"extremes", {INFINITY, -INFINITY, 1e-45f, -1e-45f, 3.4e38f}, {1, 3, 2, 4, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        loadPairs(c.keys);
        vortRadixsort((int)c.keys.size());
        for (size_t j = 0; j < c.order.size(); j++) {
            EXPECT_EQ(vortSortPairs[j].index, c.order[j]) << "at " << j;
            EXPECT_EQ(bitsOf(vortSortPairs[j].key), bitsOf(c.keys[c.order[j]])) << "at " << j;
        }
    }
}

TEST(Radixsort, MatchesStableSortOnRandomTables)
{
    std::mt19937 random(12);
    // Few distinct values make long runs of duplicates; wide ones exercise every key byte.
    std::vector<float> pool = {0.0f, -0.0f, 1.0f, -1.0f, 0.25f, 1e-40f, -3e5f, 1e30f};
    for (int count : {2, 255, 256, 1000, 24000, VORT_SORT_PAIRS}) {
        SCOPED_TRACE(count);
        std::vector<float> keys(count);
        for (float &k : keys) {
            if (random() % 2)
                k = pool[random() % pool.size()];
            else
                k = std::uniform_real_distribution<float>(-100.0f, 100.0f)(random);
        }
        loadPairs(keys);
        std::vector<SortPair> expected(vortSortPairs, vortSortPairs + count);
        std::stable_sort(expected.begin(), expected.end(), keyBefore);
        vortRadixsort(count);
        int mismatches = 0;
        for (int j = 0; j < count; j++)
            if (vortSortPairs[j].index != expected[j].index || bitsOf(vortSortPairs[j].key) != bitsOf(expected[j].key))
                mismatches++;
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(Radixsort, MoreThanTheBufferIsReportedAndOnlyTheBufferSorted)
{
    Override override;
    MessageCatcher catcher;
    for (int i = 0; i < VORT_SORT_PAIRS; i++)
        vortSortPairs[i] = SortPair{(float)(VORT_SORT_PAIRS - i), (uint32_t)i};
    vortRadixsort(VORT_SORT_PAIRS + 1);
    EXPECT_EQ(catcher.texts(), std::vector<std::string>{"dumbass"});
    bool ascending = true;
    for (int i = 0; i < VORT_SORT_PAIRS; i++)
        ascending = ascending && vortSortPairs[i].index == (uint32_t)(VORT_SORT_PAIRS - 1 - i);
    EXPECT_TRUE(ascending);
}

static void sortTooMany()
{
    unsetenv("FUCK_VORT");
    vortMessageSink = [](VortMessageKind, const char *text) { fprintf(stderr, "caught: %s\n", text); };
    vortRadixsort(VORT_SORT_PAIRS + 1);
    fprintf(stderr, "carried on\n");
    exit(7);
}

TEST(RadixsortDeathTest, MoreThanTheBufferIsFatal)
{
    EXPECT_EXIT(sortTooMany(), testing::ExitedWithCode(1), "caught: dumbass");
}

namespace {

const float SQRT_HALF = 0.70710678f;

// The camera of the entry-point tests: eye at z = 5 looking at the origin, so a particle at
// depth z has the key (5 - z) / 5.
const Camera CAMERA = {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, 0.1f, 100.0f, 60.0f, 0.0f};

class ParticleDraws : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal exit in the middle of a test must not pass for success.
        vortFatalStatus = 3;
        openTestContext(256, 256);
        // The draws' bookkeeping is checked with particles anywhere, on the picture or not; the
        // fast path leaves out quads that reach no pixel (checked on its own below).
        vortSetDrawingPath(0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        sheet = SpriteSheet{vortWhiteTexture, 8, 8};
    }

    void TearDown() override
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
    }

    SpriteSheet sheet;
};

// The centre of quad q of a draw.
std::vector<float> centre(const RecordedDraw &draw, int q)
{
    std::vector<float> c(3, 0.0f);
    for (int v = 0; v < 4; v++)
        for (int k = 0; k < 3; k++)
            c[k] += draw.vertices[3 * (4 * q + v) + k] / 4.0f;
    return c;
}

// Particles whose x is their index, drawn in one batch: their indices in draw order.
std::vector<int> drawnIndices(const DrawRecorder &recorder)
{
    std::vector<int> indices;
    for (const RecordedDraw &draw : recorder.draws())
        for (int q = 0; q < draw.count / 4; q++)
            indices.push_back((int)lroundf(centre(draw, q)[0]));
    return indices;
}

void expectNear3(const float *got, float x, float y, float z, const char *what)
{
    EXPECT_NEAR(got[0], x, 1e-5f) << what;
    EXPECT_NEAR(got[1], y, 1e-5f) << what;
    EXPECT_NEAR(got[2], z, 1e-5f) << what;
}

} // namespace

TEST_F(ParticleDraws, CountZeroDrawsNothingAndLeavesTheStateAlone)
{
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    void *mark = vortTempAlloc(0);
    DrawRecorder recorder;
    float position[3] = {0, 0, 0};
    vortDrawParticles(vortWhiteTexture, position, nullptr, nullptr, nullptr, nullptr, 0, &CAMERA, 1.0f, 1.0f, 0x02,
                      VORT_ALPHA | VORT_NOZWRITE);
    EXPECT_TRUE(recorder.draws().empty());
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    EXPECT_EQ(vortTempAlloc(0), mark);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ParticleDraws, VisibleParticlesGoOutInBatchesOf1024)
{
    const int count = 2500;
    std::vector<float> positions(3 * count, 0.0f);
    for (int i = 0; i < count; i++)
        positions[3 * i] = (float)i;
    DrawRecorder recorder;
    vortDrawParticles(vortWhiteTexture, positions.data(), nullptr, nullptr, nullptr, nullptr, count, &CAMERA, 0.1f,
                      1.0f, 0x02, 0);
    ASSERT_EQ(recorder.draws().size(), 3u);
    const int expected[3] = {4096, 4096, 1808};
    for (int d = 0; d < 3; d++) {
        const RecordedDraw &draw = recorder.draws()[d];
        EXPECT_EQ(draw.count, expected[d]);
        EXPECT_EQ(draw.mode, (unsigned)GL_QUADS);
        EXPECT_EQ(draw.type, (unsigned)GL_UNSIGNED_INT);
    }
    // Equal keys: the higher index goes first, across the batches too.
    std::vector<int> order = drawnIndices(recorder);
    ASSERT_EQ((int)order.size(), count);
    for (int j = 0; j < count; j++)
        ASSERT_EQ(order[j], count - 1 - j) << "at " << j;
}

TEST_F(ParticleDraws, KeepRulesAndDrawOrder)
{
    // Particle i sits at x = i. Keys: 0 -> 1 (at the target), 1 -> 0 (eye plane), 2 -> -0.2 (behind
    // the eye), 3 -> 0.6 (nearer than the target), 4 -> NaN.
    const float positions[] = {0, 0, 0, 1, 0, 5, 2, 0, 6, 3, 0, 2, 4, 0, NAN};
    // Culling: 0 faces the eye, 3 faces away from it (its eye direction dotted with (0, 0, -1) is
    // about 0.71); the others are dropped by their keys. A negative count draws nothing.
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, -1, 0, 0, 1};
    // The NaN particle only takes part where its place does not hang on the sign of its key.
    // Normal culling without normals falls back to the key rule instead of reading them.
    struct {
        int flags;
        int count;
        const float *normals;
        std::vector<int> drawn;
    } cases[] = {
        {0x00, 5, normals, {3, 0}},
        {0x10, 5, normals, {4, 3, 2, 1, 0}},
        {0x02, 4, normals, {0, 3}},
        {0x12, 4, normals, {0, 3, 1, 2}},
        {0x04, 4, normals, {2, 1, 3, 0}},
        {0x01, 5, normals, {0}},
        {0x11, 5, normals, {0}},
        {0x20, 5, normals, {3, 0}},
        {0x01, 5, nullptr, {3, 0}},
        {0x02, -3, normals, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " count " << c.count);
        DrawRecorder recorder;
        vortDrawParticles(vortWhiteTexture, positions, c.normals, nullptr, nullptr, nullptr, c.count, &CAMERA, 0.1f,
                          1.0f, c.flags, 0);
        EXPECT_EQ(drawnIndices(recorder), c.drawn);
    }
}

TEST_F(ParticleDraws, CornersFollowTheRotationIndex)
{
    const float position[3] = {1.0f, 2.0f, 0.0f};
    const float size = 0.5f;
    struct {
        int flags;
        float rotation;
        int angle;
    } cases[] = {
        {0x00, 0.25f, 0},   {0x08, 0.0f, 0},    {0x08, 0.25f, 255},
        {0x08, 1.0f, 1023}, {0x08, 0.5f, 511},  {0x08, 2.0f, 1022},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " rotation " << c.rotation);
        DrawRecorder recorder;
        const float sizes[1] = {2.0f};
        vortDrawParticles(vortWhiteTexture, position, nullptr, &c.rotation, sizes, nullptr, 1, &CAMERA, size / 2.0f,
                          1.0f, c.flags, 0);
        ASSERT_EQ(recorder.draws().size(), 1u);
        const float *q = recorder.draws()[0].vertices.data();
        double theta = 2.0 * M_PI * c.angle / 1024.0 - M_PI / 4.0;
        float A = size * (float)sin(theta), B = size * (float)cos(theta);
        expectNear3(q + 0, 1 + A, 2 + B, 0, "Q0");
        expectNear3(q + 3, 1 + B, 2 - A, 0, "Q1");
        expectNear3(q + 6, 1 - A, 2 - B, 0, "Q2");
        expectNear3(q + 9, 1 - B, 2 + A, 0, "Q3");
    }
    // Unrotated, the quad is upright: top left, top right, bottom right, bottom left.
    DrawRecorder recorder;
    vortDrawParticles(vortWhiteTexture, position, nullptr, nullptr, nullptr, nullptr, 1, &CAMERA, size, 1.0f, 0, 0);
    const float *q = recorder.draws()[0].vertices.data();
    const float h = size * SQRT_HALF;
    expectNear3(q + 0, 1 - h, 2 + h, 0, "top left");
    expectNear3(q + 3, 1 + h, 2 + h, 0, "top right");
    expectNear3(q + 6, 1 + h, 2 - h, 0, "bottom right");
    expectNear3(q + 9, 1 - h, 2 - h, 0, "bottom left");
}

TEST_F(ParticleDraws, RandomRotationsWithoutAnArrayKeepTheSize)
{
    std::vector<float> positions(3 * 16, 0.0f);
    for (int i = 0; i < 16; i++)
        positions[3 * i] = (float)i;
    DrawRecorder recorder;
    vortDrawParticles(vortWhiteTexture, positions.data(), nullptr, nullptr, nullptr, nullptr, 16, &CAMERA, 0.3f, 1.0f,
                      0x08, 0);
    const RecordedDraw &draw = recorder.draws()[0];
    int upright = 0;
    for (int q = 0; q < 16; q++) {
        std::vector<float> c = centre(draw, q);
        const float *corner = draw.vertices.data() + 12 * q;
        EXPECT_NEAR(hypotf(corner[0] - c[0], corner[1] - c[1]), 0.3f, 1e-5f);
        if (fabsf(corner[0] - c[0] + 0.3f * SQRT_HALF) < 1e-4f)
            upright++;
    }
    EXPECT_LT(upright, 16);
}

TEST_F(ParticleDraws, CameraAxesComeFromTheModelview)
{
    // A quarter turn about z and a scale: right is (0, -1, 0) and up (1, 0, 0), of unit length.
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glScalef(3.0f, 3.0f, 3.0f);
    const float position[3] = {0, 0, 0};
    DrawRecorder recorder;
    vortDrawParticles(vortWhiteTexture, position, nullptr, nullptr, nullptr, nullptr, 1, &CAMERA, 1.0f, 1.0f, 0, 0);
    const float *q = recorder.draws()[0].vertices.data();
    expectNear3(q + 0, SQRT_HALF, SQRT_HALF, 0, "Q0");
    expectNear3(q + 3, SQRT_HALF, -SQRT_HALF, 0, "Q1");
    expectNear3(q + 6, -SQRT_HALF, -SQRT_HALF, 0, "Q2");
}

TEST_F(ParticleDraws, SpriteCellsCrossFadeIntoTheNextColumn)
{
    const float positions[] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    const float fades[] = {0.5f, 0.99f, 0.0f};
    const int variants[] = {3, 9, 7};
    const float colours[] = {1.0f, 0.5f, 0.25f, 0.1f, 0.2f, 0.3f, 0.0f, 0.0f, 1.0f};
    struct {
        float u0, u1, v, alpha;
    } expected[] = {
        {0.5f, 0.625f, 0.375f, 1.0f},
        {0.875f, 0.0f, 0.125f, 0.08f},
        {0.0f, 0.125f, 0.875f, 1.0f},
    };
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    DrawRecorder recorder;
    vortDrawSpriteParticles(&sheet, positions, nullptr, nullptr, nullptr, colours, 3, &CAMERA, fades, variants, 1.0f,
                            2.0f, 0x02, VORT_ALPHA | VORT_NOZWRITE);
    ASSERT_EQ(recorder.draws().size(), 1u);
    const RecordedDraw &draw = recorder.draws()[0];
    EXPECT_TRUE(draw.blend);
    EXPECT_TRUE(draw.alphaTest);
    EXPECT_FALSE(draw.depthMask);
    EXPECT_FALSE(draw.cullFace);
    EXPECT_FALSE(draw.lighting);
    EXPECT_EQ(draw.texture[0], vortWhiteTexture->name);
    EXPECT_EQ(draw.texture[1], vortWhiteTexture->name);
    ASSERT_EQ(draw.texcoords[1].size(), draw.texcoords[0].size());
    const float cw = 0.125f, rh = 0.125f;
    // Equal keys: particle 2 first.
    for (int q = 0; q < 3; q++) {
        int p = 2 - q;
        SCOPED_TRACE(p);
        const float *t0 = draw.texcoords[0].data() + 8 * q;
        const float *t1 = draw.texcoords[1].data() + 8 * q;
        const float u0 = expected[p].u0, u1 = expected[p].u1, v = expected[p].v;
        const float want0[8] = {u0, v, u0 + cw, v, u0 + cw, v + rh, u0, v + rh};
        const float want1[8] = {u1, v, u1 + cw, v, u1 + cw, v + rh, u1, v + rh};
        for (int k = 0; k < 8; k++) {
            EXPECT_NEAR(t0[k], want0[k], 1e-5f) << "unit 0 at " << k;
            EXPECT_NEAR(t1[k], want1[k], 1e-5f) << "unit 1 at " << k;
        }
        for (int vertex = 0; vertex < 4; vertex++) {
            const float *rgba = draw.colours.data() + 16 * q + 4 * vertex;
            EXPECT_NEAR(rgba[0], 2.0f * colours[3 * p], 1e-5f);
            EXPECT_NEAR(rgba[1], 2.0f * colours[3 * p + 1], 1e-5f);
            EXPECT_NEAR(rgba[2], 2.0f * colours[3 * p + 2], 1e-5f);
            EXPECT_NEAR(rgba[3], expected[p].alpha, 1e-5f);
        }
    }
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(ParticleDraws, CoarseSpritesShowTheNearestCellAlone)
{
    const float positions[] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    const float fades[] = {0.5f, 0.99f, 0.0f, 0.3f};
    const int variants[] = {3, 9, 7, 0};
    const float colours[] = {1.0f, 0.5f, 0.25f, 0.1f, 0.2f, 0.3f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f};
    // Column 4 exactly; 92 % into column 0 after 7; column 0; 40 % into column 3 after 2.
    const float u[] = {0.5f, 0.0f, 0.0f, 0.25f};
    const float v[] = {0.375f, 0.125f, 0.875f, 0.0f};
    DrawRecorder recorder;
    vortDrawCoarseSprites(&sheet, positions, nullptr, nullptr, nullptr, colours, 4, &CAMERA, fades, variants, 1.0f,
                          2.0f, 0x02, VORT_ALPHA | VORT_NOZWRITE);
    ASSERT_EQ(recorder.draws().size(), 1u);
    const RecordedDraw &draw = recorder.draws()[0];
    EXPECT_TRUE(draw.blend);
    EXPECT_TRUE(draw.alphaTest);
    EXPECT_TRUE(draw.texcoords[1].empty());
    EXPECT_EQ(draw.texture[0], vortWhiteTexture->name);
    const float cw = 0.125f, rh = 0.125f;
    // Equal keys: the highest index first.
    for (int q = 0; q < 4; q++) {
        int p = 3 - q;
        SCOPED_TRACE(p);
        const float want[8] = {u[p], v[p], u[p] + cw, v[p], u[p] + cw, v[p] + rh, u[p], v[p] + rh};
        for (int k = 0; k < 8; k++)
            EXPECT_NEAR(draw.texcoords[0][8 * q + k], want[k], 1e-5f) << "at " << k;
        for (int vertex = 0; vertex < 4; vertex++) {
            const float *rgba = draw.colours.data() + 16 * q + 4 * vertex;
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(rgba[k], 2.0f * colours[3 * p + k], 1e-5f);
            EXPECT_EQ(rgba[3], 1.0f);
        }
    }
}

TEST_F(ParticleDraws, PlainParticlesShowTheWholeTextureInTheirColour)
{
    const float positions[] = {0, 0, 0, 1, 0, 0};
    const float colours[] = {1.0f, 0.5f, 0.25f, 0.8f, 0.0f, 1.0f, 0.0f, 0.5f};
    const unsigned renderFlags = VORT_ADD | VORT_NOZWRITE;
    struct {
        const float *colours;
        float want[2][4];
    } cases[] = {
        {colours, {{0.0f, 0.5f, 0.0f, 0.25f}, {0.5f, 0.25f, 0.125f, 0.4f}}},
        {nullptr, {{0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}}},
    };
    for (const auto &c : cases) {
        DrawRecorder recorder;
        vortDrawParticles(vortWhiteTexture, positions, nullptr, nullptr, nullptr, c.colours, 2, &CAMERA, 1.0f, 0.5f,
                          0x02, renderFlags);
        const RecordedDraw &draw = recorder.draws()[0];
        EXPECT_TRUE(draw.texcoords[1].empty());
        EXPECT_TRUE(draw.blend);
        EXPECT_FALSE(draw.depthMask);
        EXPECT_EQ(draw.texture[0], vortWhiteTexture->name);
        const float corners[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        for (int q = 0; q < 2; q++)
            for (int k = 0; k < 8; k++)
                EXPECT_FLOAT_EQ(draw.texcoords[0][8 * q + k], corners[k]);
        for (int q = 0; q < 2; q++)
            for (int vertex = 0; vertex < 4; vertex++)
                for (int k = 0; k < 4; k++)
                    EXPECT_FLOAT_EQ(draw.colours[16 * q + 4 * vertex + k], c.want[q][k]);
    }
}

TEST_F(ParticleDraws, RefusedCallsDrawNothingUnderTheOverride)
{
    Override override;
    const float positions[] = {0, 0, 0};
    const float fades[] = {0.5f};
    const int variants[] = {0};
    std::vector<float> many(3 * (VORT_SORT_PAIRS + 1), 0.0f);
    struct {
        const char *name;
        const float *fades;
        const int *variants;
        const float *positions;
        int count;
        std::string message;
    } cases[] = {
        {"no fades", nullptr, variants, positions, 1, "give me fadebuf and pnumbuf dipshit!"},
        {"no variants", fades, nullptr, positions, 1, "give me fadebuf and pnumbuf dipshit!"},
        {"more than the sort buffer", fades, variants, many.data(), VORT_SORT_PAIRS + 1, "dumbass"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        void *mark = vortTempAlloc(0);
        MessageCatcher catcher;
        DrawRecorder recorder;
        vortDrawSpriteParticles(&sheet, c.positions, nullptr, nullptr, nullptr, nullptr, c.count, &CAMERA, c.fades,
                                c.variants, 1.0f, 1.0f, 0x02, 0);
        EXPECT_EQ(catcher.texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(recorder.draws().empty());
        EXPECT_EQ(vortTempAlloc(0), mark);
    }
}

// Under the override the show may hand over a sheet whose pictures were missing, or a sheet
// without cells: nothing is drawn, nothing more is reported and nothing divides by zero.
TEST_F(ParticleDraws, SheetsWithoutPictureOrCellsDrawNothingUnderTheOverride)
{
    Override override;
    const float positions[] = {0, 0, 0, 1, 0, 0};
    const float fades[] = {0.5f, 0.25f};
    const int variants[] = {3, 1};
    SpriteSheet noPicture{nullptr, 8, 8}, noColumns{vortWhiteTexture, 0, 8}, noRows{vortWhiteTexture, 8, 0},
        negative{vortWhiteTexture, -2, -2};
    struct {
        const char *name;
        SpriteSheet *sheet;
    } cases[] = {
        {"no sheet", nullptr}, {"no picture", &noPicture}, {"0 columns", &noColumns},
        {"0 rows", &noRows}, {"negative sizes", &negative},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        void *mark = vortTempAlloc(0);
        MessageCatcher catcher;
        DrawRecorder recorder;
        vortDrawSpriteParticles(c.sheet, positions, nullptr, nullptr, nullptr, nullptr, 2, &CAMERA, fades, variants,
                                1.0f, 1.0f, 0x02, VORT_ALPHA);
        EXPECT_TRUE(catcher.texts().empty()) << catcher.texts()[0];
        EXPECT_TRUE(recorder.draws().empty());
        EXPECT_EQ(vortTempAlloc(0), mark);
    }
}

// A lit pixel through the real combiners: a red particle on the white texture at the centre of
// the picture, nothing around it.
TEST_F(ParticleDraws, APlainParticleLightsItsPixels)
{
    vortSetRenderTarget(nullptr);
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float position[3] = {0, 0, 0};
    const float colour[4] = {1, 0, 0, 1};
    vortDrawParticles(vortWhiteTexture, position, nullptr, nullptr, nullptr, colour, 1, &CAMERA, 0.5f, 1.0f, 0, 0);
    Pixel inside = readPixel(128, 128);
    Pixel outside = readPixel(10, 10);
    EXPECT_GT(inside.r, 250);
    EXPECT_LT(inside.g, 5);
    EXPECT_EQ(outside.r, 0);
}

namespace {

// A sheet of two cells side by side, red and green, each of alpha a half.
Texture halfAlphaSheet()
{
    unsigned char texels[8][16][4];
    for (auto &row : texels)
        for (int x = 0; x < 16; x++) {
            const unsigned char rgba[4] = {(unsigned char)(x < 8 ? 255 : 0), (unsigned char)(x < 8 ? 0 : 255), 0, 128};
            memcpy(row[x], rgba, 4);
        }
    Texture texture = {0, 1.0f, 1.0f, 1.0f, 16, 8, VORT_NOMIPMAP};
    glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texture;
}

} // namespace

// Through the real combiners, over black: a particle 60 % of its way from the red cell to the
// green one. Cross-faded it is 40 % red and 60 % green at alpha a half; coarse it is the green
// cell alone at the alpha of two layers of a half, 0.75.
TEST_F(ParticleDraws, CoarseSpritesAreTheNearestCellAsOpaqueAsTwoLayers)
{
    Texture texture = halfAlphaSheet();
    SpriteSheet cells{&texture, 2, 1};
    vortSetRenderTarget(nullptr);
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float position[3] = {0, 0, 0};
    const float white[3] = {1, 1, 1};
    const float fade[1] = {0.3f};
    const int row[1] = {0};
    struct {
        const char *name;
        decltype(&vortDrawSpriteParticles) draw;
        int r, g;
    } cases[] = {
        {"cross-faded", vortDrawSpriteParticles, 51, 77},
        {"coarse", vortDrawCoarseSprites, 0, 191},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        c.draw(&cells, position, nullptr, nullptr, nullptr, white, 1, &CAMERA, fade, row, 0.5f, 1.0f, 0,
               VORT_ALPHA | VORT_NOZWRITE);
        Pixel centre = readPixel(128, 128);
        EXPECT_NEAR(centre.r, c.r, 2);
        EXPECT_NEAR(centre.g, c.g, 2);
        EXPECT_EQ(centre.b, 0);
    }
    glDeleteTextures(1, &texture.name);
}

namespace {

// A field of particles around and beyond a 256 x 256 picture under CAMERA: from a hundredth of a
// pixel to a few pixels across, on and just off the picture's edges, some behind the eye.
struct ParticleField {
    std::vector<float> positions, sizes, colours;
    int count = 0;

    ParticleField()
    {
        std::mt19937 random(35);
        std::uniform_real_distribution<float> across(-3.4f, 3.4f), depth(-6.0f, 4.0f), unit(0.0f, 1.0f);
        for (int i = 0; i < 6000; i++) {
            float z = i % 50 == 0 ? 5.5f : depth(random);
            // One pixel is about 0.0226 units across at the target's depth.
            add(across(random), across(random), z, 0.0002f + 0.06f * unit(random) * unit(random));
        }
        // Just beyond each edge of the picture at the target's depth (2.887 units from the centre),
        // by a little less and a little more than their own size.
        for (float side : {-1.0f, 1.0f})
            for (float beyond : {0.5f, 0.99f, 1.01f, 1.5f})
                for (float along = -2.5f; along <= 2.5f; along += 0.5f) {
                    add(side * (2.887f + beyond * 0.03f), along, 0.0f, 0.03f);
                    add(along, side * (2.887f + beyond * 0.03f), 0.0f, 0.03f);
                }
    }

    void add(float x, float y, float z, float size)
    {
        positions.insert(positions.end(), {x, y, z});
        sizes.push_back(size);
        colours.insert(colours.end(), {0.3f, 0.2f + 0.1f * (count % 5), 0.5f, 1.0f});
        count++;
    }
};

struct FieldPicture {
    std::vector<unsigned char> pixels;
    int quads;
};

// The field drawn additively under the current modelview on one path: the picture and the quads sent.
FieldPicture drawField(const ParticleField &field, int fast)
{
    vortSetDrawingPath(fast);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FieldPicture picture;
    {
        DrawRecorder recorder;
        vortDrawParticles(vortWhiteTexture, field.positions.data(), nullptr, nullptr, field.sizes.data(),
                          field.colours.data(), field.count, &CAMERA, 1.0f, 1.0f,
                          VORT_PARTICLE_ROTATE | VORT_PARTICLE_KEEPALL, VORT_ADD | VORT_NOZWRITE);
        picture.quads = recorder.quadCount();
    }
    picture.pixels.resize(256 * 256 * 4);
    glReadPixels(0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    vortSetDrawingPath(0);
    return picture;
}

} // namespace

// The fast path sends no quad that covers no pixel centre (off the picture, or too small to
// cover one), and the picture is the same to the byte as with every quad sent. A camera with a
// roll and one looking from the side change the spreads; a scaled modelview is not judged.
TEST_F(ParticleDraws, QuadsThatReachNoPixelAreLeftOutOfThePicture)
{
    const ParticleField field;
    struct {
        const char *name;
        float roll, turn, scale;
        bool skips;
    } cases[] = {
        {"straight", 0.0f, 0.0f, 1.0f, true},
        {"rolled", 30.0f, 0.0f, 1.0f, true},
        {"turned and rolled", 15.0f, 25.0f, 1.0f, true},
        {"scaled", 0.0f, 0.0f, 1.5f, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        vortSetRenderTarget(nullptr);
        vortSetCamera(&CAMERA);
        glRotatef(c.roll, 0.0f, 0.0f, 1.0f);
        glRotatef(c.turn, 0.0f, 1.0f, 0.0f);
        glScalef(c.scale, c.scale, c.scale);
        FieldPicture every = drawField(field, 0);
        FieldPicture reaching = drawField(field, 1);
        EXPECT_EQ(every.quads, field.count);
        if (c.skips) {
            EXPECT_LT(reaching.quads, field.count * 3 / 4);
            EXPECT_GT(reaching.quads, field.count / 10);
        } else {
            EXPECT_EQ(reaching.quads, field.count);
        }
        int lit = 0, differing = 0;
        for (size_t k = 0; k < every.pixels.size(); k += 4) {
            lit += every.pixels[k] > 0;
            differing += memcmp(&every.pixels[k], &reaching.pixels[k], 4) != 0;
        }
        EXPECT_GT(lit, 2000);
        EXPECT_EQ(differing, 0);
    }
}

// The first call with particles to draw takes the random angles from the shared generator, on
// either path and whether or not a quad reaches a pixel: a warm-up drawn into one-pixel viewports
// leaves the generator where a full picture leaves it. Run in a process of its own, where that
// call is the first.
static void firstCallInOnePixel()
{
    vortFatalStatus = 3;
    openTestContext(256, 256);
    vortSetDrawingPath(1);
    vortSetCamera(&CAMERA);
    glViewport(0, 0, 1, 1);
    // Three small particles to the right of the picture: none covers the pixel.
    const float positions[9] = {2.0f, 0.0f, 0.0f, 2.5f, 0.5f, 1.0f, 3.0f, -0.5f, -1.0f};
    DrawRecorder recorder;
    vortRandSeed = 0;
    vortDrawParticles(vortWhiteTexture, positions, nullptr, nullptr, nullptr, nullptr, 3, &CAMERA, 0.05f, 1.0f,
                      VORT_PARTICLE_ROTATE | VORT_PARTICLE_KEEPALL, VORT_ADD | VORT_NOZWRITE);
    fprintf(stderr, "quads %d, generator %s\n", recorder.quadCount(), vortRandSeed ? "advanced" : "untouched");
    exit(0);
}

TEST(ParticleDrawsDeathTest, TheRandomAnglesAreTakenWhetherOrNotAQuadReachesAPixel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(firstCallInOnePixel(), testing::ExitedWithCode(0), "^quads 0, generator advanced\n$");
}
