// The box drawer read back through GL feedback: corners, face order and normals of one box, the
// vertex order across a batch, and the caller's state and the scratch arena left as they were.
#include "app/errors.h"
#include "app/scratch.h"
#include "particles/boxes.h"
#include "tests/support/gl_context.h"

#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One fed-back vertex in object space (identity matrices over a 256 x 256 viewport) and its lit
// colour.
struct FedVertex {
    float p[3];
    float rgba[4];
};
using Quad = std::vector<FedVertex>;

bool samePosition(const FedVertex &a, const FedVertex &b)
{
    return a.p[0] == b.p[0] && a.p[1] == b.p[1] && a.p[2] == b.p[2];
}

// Feedback may hand a quad (a, b, c, d) back whole or split into triangles, either (a, b, c) and
// (a, c, d) or (a, b, d) and (b, c, d); every form comes back as the quad.
std::vector<Quad> quadsOf(const std::vector<std::vector<FedVertex>> &polygons)
{
    std::vector<Quad> quads;
    for (size_t k = 0; k < polygons.size(); k++) {
        const std::vector<FedVertex> &first = polygons[k];
        if (first.size() == 4) {
            quads.push_back(first);
            continue;
        }
        EXPECT_EQ(first.size(), 3u);
        EXPECT_LT(k + 1, polygons.size());
        if (first.size() != 3 || k + 1 >= polygons.size())
            break;
        const std::vector<FedVertex> &second = polygons[++k];
        if (samePosition(second[0], first[0]))
            quads.push_back({first[0], first[1], first[2], second[2]});
        else
            quads.push_back({first[0], first[1], second[1], first[2]});
    }
    return quads;
}

class BoxDrawerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal exit in the middle of a test must not pass for success.
        vortFatalStatus = 3;
        // Every fixture of this program opens the same context: the first size asked for holds.
        openTestContext(512, 512);
        glViewport(0, 0, 256, 256);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
    }

    // The quads the drawer emits, with their vertices mapped back from window coordinates.
    static std::vector<Quad> feedback(const float *centres, const float *halves, int count)
    {
        std::vector<float> buffer(1 << 20);
        glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        vortDrawBoxes(centres, halves, count);
        int used = glRenderMode(GL_RENDER);
        EXPECT_GE(used, 0) << "feedback buffer overflow";
        std::vector<std::vector<FedVertex>> polygons;
        for (int at = 0; at < used;) {
            EXPECT_EQ((GLenum)buffer[at], (GLenum)GL_POLYGON_TOKEN);
            std::vector<FedVertex> polygon((int)buffer[at + 1]);
            at += 2;
            for (FedVertex &v : polygon) {
                v.p[0] = buffer[at] / 128.0f - 1.0f;
                v.p[1] = buffer[at + 1] / 128.0f - 1.0f;
                v.p[2] = buffer[at + 2] * 2.0f - 1.0f;
                for (int c = 0; c < 4; c++)
                    v.rgba[c] = buffer[at + 3 + c];
                at += 7;
            }
            polygons.push_back(polygon);
        }
        return quadsOf(polygons);
    }
};

// Corner n takes the minimum or maximum per axis as the corner table numbers them; the faces
// follow as listed, each from its first corner, counter-clockwise from outside. Two coloured
// lights from opposite directions give each of the six normals its own lit colour.
TEST_F(BoxDrawerTest, OneBoxFollowsCornerAndFaceTables)
{
    const int corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
    struct Face {
        const char *name;
        int corners[4];
        float normal[3];
    } faces[] = {
        {"bottom", {0, 1, 2, 3}, {0, -1, 0}}, {"top", {7, 6, 5, 4}, {0, 1, 0}},
        {"back", {0, 4, 5, 1}, {0, 0, -1}},   {"right", {1, 5, 6, 2}, {1, 0, 0}},
        {"front", {2, 6, 7, 3}, {0, 0, 1}},   {"left", {3, 7, 4, 0}, {-1, 0, 0}},
    };
    const float centre[3] = {0.1f, -0.2f, 0.3f}, half[3] = {0.2f, 0.3f, 0.4f};
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1}, white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
    const float towards[4] = {1, 2, 3, 0}, away[4] = {-1, -2, -3, 0};

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    for (auto [light, colour, direction] : {std::make_tuple(GL_LIGHT0, red, towards),
                                            std::make_tuple(GL_LIGHT1, blue, away)}) {
        glEnable(light);
        glLightfv(light, GL_DIFFUSE, colour);
        glLightfv(light, GL_AMBIENT, black);
        glLightfv(light, GL_SPECULAR, black);
        glLightfv(light, GL_POSITION, direction);
    }
    std::vector<Quad> quads = feedback(centre, half, 1);
    glPopAttrib();

    ASSERT_EQ(quads.size(), 6u);
    for (int f = 0; f < 6; f++) {
        const Face &face = faces[f];
        float lit = (face.normal[0] + 2 * face.normal[1] + 3 * face.normal[2]) / std::sqrt(14.0f);
        for (int v = 0; v < 4; v++) {
            const FedVertex &vertex = quads[f][v];
            const int *ends = corners[face.corners[v]];
            for (int axis = 0; axis < 3; axis++)
                EXPECT_NEAR(vertex.p[axis], centre[axis] + (ends[axis] ? 1 : -1) * half[axis], 1e-5f)
                    << face.name << " vertex " << v << " axis " << axis;
            EXPECT_NEAR(vertex.rgba[0], std::max(lit, 0.0f), 2e-3f) << face.name << " vertex " << v;
            EXPECT_NEAR(vertex.rgba[2], std::max(-lit, 0.0f), 2e-3f) << face.name << " vertex " << v;
        }
    }
}

// Box k's six faces follow box k - 1's: its bottom starts at its corner 0 (all minima) and its
// left face ends there.
TEST_F(BoxDrawerTest, BoxesFollowOneAnother)
{
    for (int count : {2, 128}) {
        std::vector<float> centres, halves;
        for (int k = 0; k < count; k++) {
            centres.insert(centres.end(), {-0.9f + 0.0125f * k, -0.5f + 0.0075f * k, 0.001f * k});
            halves.insert(halves.end(), {0.005f, 0.006f, 0.007f});
        }
        std::vector<Quad> quads = feedback(centres.data(), halves.data(), count);
        ASSERT_EQ(quads.size(), 6u * count) << count << " boxes";
        for (int k = 0; k < count; k++) {
            for (const FedVertex &v : {quads[6 * k][0], quads[6 * k + 5][3]})
                for (int axis = 0; axis < 3; axis++)
                    ASSERT_NEAR(v.p[axis], centres[3 * k + axis] - halves[3 * k + axis], 1e-5f)
                        << "box " << k << " of " << count;
        }
    }
}

// Whatever it draws (nothing for a count of 0 or less), the drawer leaves the caller's client arrays, current normal and scratch top
// as they were.
TEST_F(BoxDrawerTest, CallerStateAndScratchKept)
{
    static short vertices[8];
    static unsigned char colours[16];
    const float centre[3] = {0, 0, 0}, half[3] = {0.5f, 0.5f, 0.5f};
    for (int count : {-1, 0, 1}) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
        glDisableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_SHORT, 4, vertices);
        glNormal3f(0.6f, 0.0f, 0.8f);
        void *mark = vortTempAlloc(0);

        EXPECT_EQ(feedback(centre, half, count).size(), count > 0 ? 6u * count : 0u);

        EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY)) << count;
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << count;
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY)) << count;
        GLint size = 0, type = 0;
        void *pointer = nullptr;
        glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &size);
        glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &type);
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
        EXPECT_EQ(size, 2) << count;
        EXPECT_EQ(type, GL_SHORT) << count;
        EXPECT_EQ(pointer, (void *)vertices) << count;
        float normal[3];
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        EXPECT_FLOAT_EQ(normal[0], 0.6f) << count;
        EXPECT_FLOAT_EQ(normal[2], 0.8f) << count;
        EXPECT_EQ(vortTempAlloc(0), mark) << count;
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << count;
        glDisableClientState(GL_COLOR_ARRAY);
    }
}

} // namespace
