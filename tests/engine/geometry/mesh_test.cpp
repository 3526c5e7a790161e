// The mesh builder: face normals, smooth normals with copy pairs, centre and radius, generated
// coordinates and colours, seam repair, display lists and the client-array switch-off.
#include "geometry/mesh.h"
#include "render/caps.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "tests/engine/geometry/mesh_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

// Builds small meshes by hand and checks their stored fields, the pixels and feedback their
// display lists produce, and the GL state left behind. The face normal table runs without a
// context; the other tests open one through MeshTest, since building a mesh also compiles its
// list. A mesh keeps the caller's position, index, coordinate and colour pointers, which is why
// those arrays are static or on the heap. GL state outlasts a single draw, so tests that select a
// texture unit or enable an array put it back.
TEST(FaceNormal, Table)
{
    // A zero expected normal marks a triangle with no usable direction. Legs of 1e-20 give a cross
    // product of length 1e-40, whose reciprocal, 1e40, is beyond the largest float of about
    // 3.4e38, while legs of 1e-3 give 1e-6 and scale up without trouble.
    struct Case {
        const char *name;
        float a[3], b[3], c[3];
        float expected[3];
    } cases[] = {
        {"counter-clockwise in xy faces +z", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"clockwise faces -z", {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {"a tiny triangle keeps its direction", {0, 0, 0}, {1e-3f, 0, 0}, {0, 1e-3f, 0}, {0, 0, 1}},
        {"a thin triangle well above float noise keeps its direction", {0, 0, 0}, {1, 0, 0}, {0.5f, 1e-4f, 0},
         {0, 0, 1}},
        {"too small for a float reciprocal", {0, 0, 0}, {1e-20f, 0, 0}, {0, 1e-20f, 0}, {0, 0, 0}},
        {"scaled by the reciprocal length", {0, 0, 5}, {3, 0, 5}, {0, 4, 5}, {0, 0, 1}},
        {"two corners coincide", {0, 1, 0}, {0, 1, 0}, {0.3f, 0.9f, 0}, {0, 0, 0}},
        {"all corners coincide", {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {0, 0, 0}},
        // Two corners apart only by the rounding of sin(pi) to float, as at a sphere's south pole.
        {"a sliver below float noise", {0.1f, -0.99f, 0}, {-4.857e-8f, -1, -7.27e-8f}, {4.857e-8f, -1, 7.27e-8f},
         {0, 0, 0}},
    };
    for (const Case &c : cases) {
        // Starts from values no case expects, so a degenerate triangle passes only if zeros are
        // really written.
        float n[3] = {9, 9, 9};
        vortFaceNormal(c.a, c.b, c.c, n);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(n[i], c.expected[i], 1e-6f) << c.name << ", component " << i;
    }
}

TEST_F(MeshTest, CentreRadiusAndFaces)
{
    static const float positions[] = {0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, -3};
    static const int32_t indices[] = {0, 1, 2, 0, 3, 1};
    Mesh *mesh = vortBuildMesh(indices, positions, nullptr, nullptr, nullptr, nullptr, 4, 2, 0, 0);
    // The centre is the mean of the vertices: x is (0 + 2 + 0 + 0) / 4, y is 4 / 4 and z is -3 /
    // 4.
    EXPECT_FLOAT_EQ(mesh->centre[0], 0.5f);
    EXPECT_FLOAT_EQ(mesh->centre[1], 1.0f);
    EXPECT_FLOAT_EQ(mesh->centre[2], -0.75f);
    // The radius is measured from the origin, not from the centre: vertex 2 at (0, 4, 0) gives 4,
    // though it lies only about 3.13 from the centre.
    EXPECT_FLOAT_EQ(mesh->radius, 4.0f);
    EXPECT_EQ(mesh->positions, positions);
    EXPECT_EQ(mesh->indices, indices);
    const MeshFace &second = mesh->faces[1];
    EXPECT_EQ(second.index[0], 0);
    EXPECT_EQ(second.index[1], 3);
    EXPECT_EQ(second.index[2], 1);
    // A face's centre is the mean of its own corners, here vertices 0, 3 and 1: x is (0 + 0 + 2) /
    // 3 and z is -3 / 3.
    EXPECT_FLOAT_EQ(second.centre[0], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(second.centre[2], -1.0f);
    EXPECT_NEAR(mesh->faces[0].normal[2], 1.0f, 1e-6f);
    // Corner order sets the sign: (0, 0, -3) cross (2, 0, 0) is (0, -6, 0), so the face looks
    // along -y.
    EXPECT_NEAR(second.normal[1], -1.0f, 1e-6f);
}

TEST_F(MeshTest, EmptyMeshSitsAtTheOrigin)
{
    static const float positions[3] = {0, 0, 0};
    static const int32_t indices[3] = {0, 0, 0};
    // With no vertices a plain mean would be 0 / 0. The checks below also fail on NaN, because NaN
    // equals nothing.
    Mesh *mesh = vortBuildMesh(indices, positions, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(mesh->vertexCount, 0);
    EXPECT_EQ(mesh->radius, 0.0f);
    for (float c : mesh->centre)
        EXPECT_EQ(c, 0.0f);
}

// A square folded along its diagonal x = y, with the corner (0, 0) duplicated as vertex 4 the way
// a texture seam duplicates it; only the copy pair makes the two copies share one normal.
struct FoldedSquare {
    float positions[15] = {0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};
    // The first triangle uses corner 0 and the second its copy, 4, so neither copy sees the
    // other's face through the indices alone.
    int32_t indices[6] = {0, 1, 2, 4, 2, 3};
};

TEST_F(MeshTest, CopyPairsGiveIdenticalNormals)
{
    static FoldedSquare square;
    // One pair, vertex 4 with vertex 0; the 1 before the flags in the call below is the number of
    // pairs.
    static const int32_t copies[2] = {4, 0};
    Mesh *shared = vortBuildMesh(square.indices, square.positions, nullptr, nullptr, square.indices, copies, 5,
                                 2, 1, 0);
    // Compared exactly, because even a rounding difference between the copies would be a
    // difference in shading along the seam.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(shared->normals[12 + i], shared->normals[i]) << "component " << i;

    Mesh *apart = vortBuildMesh(square.indices, square.positions, nullptr, nullptr, square.indices, nullptr, 5, 2,
                                0, 0);
    // Unpaired, each copy takes its single face's normal: (0, -1, 1) / sqrt(2) for vertex 0 and
    // (-1, 0, 1) / sqrt(2) for vertex 4, so x differs by about 0.71.
    EXPECT_GT(std::fabs(apart->normals[12] - apart->normals[0]), 0.1f);
}

TEST_F(MeshTest, VertexNormalIsTheUnweightedMeanOfItsFaces)
{
    // Vertex 0 touches a large triangle facing +z and a small one facing +x.
    static const float positions[] = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 0.1f, 0, 0.1f, 0};
    static const int32_t indices[] = {0, 1, 2, 0, 4, 3};
    Mesh *mesh = vortBuildMesh(indices, positions, nullptr, nullptr, nullptr, nullptr, 5, 2, 0, 0);
    // The unit normals +z and +x add up to (1, 0, 1), which normalises to sqrt(0.5) in x and z.
    // Weighting by area, 50 against 0.005, would leave the normal almost exactly +z.
    const float half = std::sqrt(0.5f);
    EXPECT_NEAR(mesh->normals[0], half, 1e-6f);
    EXPECT_NEAR(mesh->normals[1], 0.0f, 1e-6f);
    EXPECT_NEAR(mesh->normals[2], half, 1e-6f);
}

// Vertex 0 touches one real triangle facing +z, one whose corners 0 and 3 coincide, and a sliver
// whose only width is rounding noise in z (its plane would face sideways): only the real triangle
// counts. Vertices 3 and 4 touch nothing else and still get a finite unit normal.
TEST_F(MeshTest, ZeroAreaTrianglesLeaveTheirNeighboursNormalsAlone)
{
    static const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5f, 1e-7f};
    static const int32_t indices[] = {0, 1, 2, 0, 1, 3, 0, 4, 2};
    Mesh *mesh = vortBuildMesh(indices, positions, nullptr, nullptr, nullptr, nullptr, 5, 3, 0, 0);
    for (int v = 0; v < 3; v++) {
        const float *n = mesh->normals + 3 * v;
        EXPECT_FLOAT_EQ(n[0], 0.0f) << "vertex " << v;
        EXPECT_FLOAT_EQ(n[1], 0.0f) << "vertex " << v;
        EXPECT_FLOAT_EQ(n[2], 1.0f) << "vertex " << v;
    }
    // The stored normals must be exactly zero, so that adding them to a vertex's sum changes
    // nothing.
    for (int f = 1; f < 3; f++)
        for (float component : mesh->faces[f].normal)
            EXPECT_EQ(component, 0.0f) << "face " << f;
    // No face gives these two vertices a direction, so normalising their sum would divide zero by
    // zero. Which unit vector they get instead is left open; only its length is checked.
    for (int v = 3; v < 5; v++) {
        const float *n = mesh->normals + 3 * v;
        ASSERT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2])) << "vertex " << v;
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-6f) << "vertex " << v;
    }
}

// An octahedron without texture coordinates or colours: each corner's smooth normal is its
// direction, which the generated coordinates and colours are read from.
TEST_F(MeshTest, SphereUvAndNormalColoursComeFromNormals)
{
    static const float positions[] = {1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1};
    static const int32_t indices[] = {2, 4, 0, 2, 0, 5, 2, 5, 1, 2, 1, 4, 3, 0, 4, 3, 5, 0, 3, 1, 5, 3, 4, 1};
    Mesh *mesh = vortBuildMesh(indices, positions, nullptr, nullptr, nullptr, nullptr, 6, 8, 0,
                               VORT_SPHEREUV | VORT_NORMALCOLOUR);
    ASSERT_NE(mesh->texcoords, nullptr);
    ASSERT_NE(mesh->colours, nullptr);
    // The expected s fits 0.5 + atan2(x, z) / (2 pi), so +x gives 0.5 + 0.25 = 0.75, and t runs
    // from 0 at -y to 1 at +y. Colours fit 0.5 + 0.5 * n per component, so -x gives (0, 0.5, 0.5).
    struct Case {
        int vertex;
        float s, t;
        float colour[3];
    } cases[] = {
        {0, 0.75f, 0.5f, {1, 0.5f, 0.5f}}, {1, 0.25f, 0.5f, {0, 0.5f, 0.5f}}, {2, 0.5f, 1.0f, {0.5f, 1, 0.5f}},
        {3, 0.5f, 0.0f, {0.5f, 0, 0.5f}},  {4, 0.5f, 0.5f, {0.5f, 0.5f, 1}},  {5, 1.0f, 0.5f, {0.5f, 0.5f, 0}},
    };
    for (const Case &c : cases) {
        const float *uv = mesh->texcoords + 3 * c.vertex;
        // Vertex 5 sits on the atan2 branch cut: either side of the wrap-around is right.
        const float s = c.vertex == 5 && uv[0] < 0.5f ? uv[0] + 1.0f : uv[0];
        EXPECT_NEAR(s, c.s, 1e-6f) << "vertex " << c.vertex;
        EXPECT_NEAR(uv[1], c.t, 1e-6f) << "vertex " << c.vertex;
        EXPECT_EQ(uv[2], 0.0f) << "vertex " << c.vertex;
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(mesh->colours[3 * c.vertex + i], c.colour[i], 1e-6f) << "vertex " << c.vertex;
    }
}

TEST_F(MeshTest, CallersCoordinatesAndColoursAreKept)
{
    static FoldedSquare square;
    static const float texcoords[15] = {};
    static const float colours[15] = {};
    // Both flags ask for generated data, but arrays the caller passes take precedence. The
    // pointers are compared, so a copy with equal values would fail as well.
    Mesh *mesh = vortBuildMesh(square.indices, square.positions, texcoords, colours, nullptr, nullptr, 5, 2, 0,
                               VORT_SPHEREUV | VORT_NORMALCOLOUR);
    EXPECT_EQ(mesh->texcoords, texcoords);
    EXPECT_EQ(mesh->colours, colours);
}

TEST_F(MeshTest, EachMeshAdvancesTheLoadingBarOnce)
{
    static FoldedSquare square;
    // The counter is global and earlier meshes have moved it, so each pass checks the difference.
    // The two flag values cover both ways of compiling a list, neither of which may skip or repeat
    // the step.
    for (unsigned flags : {0u, VORT_FLAT}) {
        const int before = vortLoadingSteps;
        vortBuildMesh(square.indices, square.positions, nullptr, nullptr, nullptr, nullptr, 5, 2, 0, flags);
        EXPECT_EQ(vortLoadingSteps, before + 1) << "flags " << flags;
    }
}

// One triangle through feedback mode: the texture coordinates its display list really sends.
TEST_F(MeshTest, SeamRepairMovesTheLowSideAcrossTheWrap)
{
    static const float positions[9] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0, 0.5f, 0};
    static const int32_t indices[3] = {0, 1, 2};
    // In the first case the jump from 0.05 to 0.95 is 0.9, wider than 0.8, and 0.05 is below 0.2,
    // so it is drawn as 1.05. With 0.99, 0.2 and 0.1 only the 0.1 moves, to 1.1. With 0.1 and 0.85
    // the jump is 0.75 and nothing moves.
    struct Case {
        const char *name;
        unsigned flags;
        float s[3], t[3];
        float drawnS[3], drawnT[3];
    } cases[] = {
        {"s straddles the seam", VORT_UVSEAM, {0.95f, 0.05f, 0.9f}, {0.5f, 0.5f, 0.5f}, {0.95f, 1.05f, 0.9f},
         {0.5f, 0.5f, 0.5f}},
        {"t straddles the seam", VORT_UVSEAM, {0.3f, 0.3f, 0.3f}, {0.95f, 0.05f, 0.9f}, {0.3f, 0.3f, 0.3f},
         {0.95f, 1.05f, 0.9f}},
        {"0.2 is not below the limit", VORT_UVSEAM, {0.99f, 0.2f, 0.1f}, {0, 0, 0}, {0.99f, 0.2f, 1.1f},
         {0, 0, 0}},
        {"no jump wider than 0.8", VORT_UVSEAM, {0.1f, 0.85f, 0.5f}, {0, 0, 0}, {0.1f, 0.85f, 0.5f}, {0, 0, 0}},
        {"flat meshes are not repaired", VORT_FLAT, {0.95f, 0.05f, 0.9f}, {0, 0, 0}, {0.95f, 0.05f, 0.9f},
         {0, 0, 0}},
    };
    for (const Case &c : cases) {
        // The mesh goes on pointing at this array after the pass ends, so each case gets one of
        // its own.
        float *texcoords = new float[9];
        for (int v = 0; v < 3; v++) {
            texcoords[3 * v] = c.s[v];
            texcoords[3 * v + 1] = c.t[v];
            texcoords[3 * v + 2] = 0.0f;
        }
        Mesh *mesh = vortBuildMesh(indices, positions, texcoords, nullptr, nullptr, nullptr, 3, 1, 0, c.flags);
        const FeedbackTriangle drawn = feedbackOf(mesh);
        // A triangle that was not found carries zeros, which would otherwise read as wrong
        // coordinates.
        ASSERT_TRUE(drawn.found) << c.name;
        for (int v = 0; v < 3; v++) {
            EXPECT_NEAR(drawn.s[v], c.drawnS[v], 1e-6f) << c.name << ", vertex " << v;
            EXPECT_NEAR(drawn.t[v], c.drawnT[v], 1e-6f) << c.name << ", vertex " << v;
        }
    }
}

TEST_F(MeshTest, ImmediateListsSendCoordinatesToAllFourUnits)
{
    static const float positions[9] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0, 0.5f, 0};
    static const float texcoords[9] = {0.1f, 0.2f, 0, 0.3f, 0.4f, 0, 0.5f, 0.6f, 0};
    static const int32_t indices[3] = {0, 1, 2};
    // The seam flag selects the immediate-mode road. The check relies on it: a vertex sent one
    // call at a time leaves its coordinates current, whereas GL leaves them undefined after
    // drawing from an enabled array.
    Mesh *mesh = vortBuildMesh(indices, positions, texcoords, nullptr, nullptr, nullptr, 3, 1, 0, VORT_UVSEAM);
    // Puts 9 in every unit first, so that 0.5 and 0.6 can only have come from the list.
    for (int unit = 0; unit < 4; unit++) {
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glMultiTexCoord4f(GL_TEXTURE0 + unit, 9, 9, 9, 1);
    }
    glCallList(mesh->list);
    for (int unit = 0; unit < 4; unit++) {
        vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        float current[4];
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, current);
        // The list's last vertex is number 2, so its coordinates (0.5, 0.6) are the ones still
        // current.
        EXPECT_FLOAT_EQ(current[0], 0.5f) << "unit " << unit;
        EXPECT_FLOAT_EQ(current[1], 0.6f) << "unit " << unit;
    }
    // setView switches texturing off and resets the texture matrix on the active unit alone, so
    // later drawing expects unit 0 to be selected.
    vortgl::glActiveTextureARB(GL_TEXTURE0_ARB);
}

// Whichever unit a binding textures with finds the mesh's coordinates, on both compilation roads:
// a two-texel texture (red | green) on one unit at a time, mesh coordinates that pick green and a
// current coordinate on every unit that would pick red.
TEST_F(MeshTest, EveryUnitTexturesWithTheMeshCoordinates)
{
    static const float positions[12] = {-1.1f, -1.1f, 0, 1.1f, -1.1f, 0, 1.1f, 1.1f, 0, -1.1f, 1.1f, 0};
    // The red texel covers s from 0 to 0.5 and the green one from 0.5 to 1, so 0.75 and the stray
    // 0.25 each hit the middle of a texel.
    static const float texcoords[12] = {0.75f, 0.5f, 0, 0.75f, 0.5f, 0, 0.75f, 0.5f, 0, 0.75f, 0.5f, 0};
    static const int32_t indices[6] = {0, 1, 2, 0, 2, 3};
    static const unsigned char redGreen[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest filtering returns pure texel colours. The default minifying filter also needs
    // mipmaps, and without them GL would treat this texture as incomplete and not apply it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, redGreen);
    for (unsigned flags : {0u, VORT_UVSEAM}) {
        Mesh *mesh = vortBuildMesh(indices, positions, texcoords, nullptr, nullptr, nullptr, 4, 2, 0, flags);
        for (int unit = 0; unit < 4; unit++) {
            setView();
            // A unit the list sends nothing to keeps its current coordinate, which would show as
            // red.
            for (int other = 0; other < 4; other++)
                vortgl::glMultiTexCoord2fARB(GL_TEXTURE0_ARB + other, 0.25f, 0.5f);
            vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
            glBindTexture(GL_TEXTURE_2D, texture);
            glEnable(GL_TEXTURE_2D);
            // The default texture environment multiplies the texel by the vertex colour, so white
            // passes it through unchanged.
            glColor3f(1, 1, 1);
            vortDrawMesh(mesh, VORT_NOCULL);
            // Texturing is enabled per unit, so it goes off while this unit is still selected.
            // Otherwise it would keep contributing while the next unit is tested.
            glDisable(GL_TEXTURE_2D);
            vortgl::glActiveTextureARB(GL_TEXTURE0_ARB);
            const Pixel p = readPixel(VIEW_SIZE / 2, VIEW_SIZE / 2);
            EXPECT_EQ(p.r, 0) << "flags " << flags << ", unit " << unit;
            EXPECT_EQ(p.g, 255) << "flags " << flags << ", unit " << unit;
        }
    }
    glDeleteTextures(1, &texture);
}

TEST_F(MeshTest, DisableArraysSwitchesOffEveryClientArray)
{
    static const float data[12] = {};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (int unit = 0; unit < 4; unit++) {
        vortgl::glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glTexCoordPointer(3, GL_FLOAT, 0, data);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    vortDisableArrays();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    // Read before the loop below, which changes the selected client unit itself.
    GLint clientUnit = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientUnit);
    EXPECT_EQ(clientUnit, GL_TEXTURE0_ARB);
    // Each query answers for the selected client unit. Counting down ends on unit 0, which leaves
    // the default selection in place.
    for (int unit = 3; unit >= 0; unit--) {
        vortgl::glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << "unit " << unit;
    }
}

TEST_F(MeshTest, CompilingLeavesTheCallersClientArraysAlone)
{
    static FoldedSquare square;
    static const float callerArray[12] = {};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, callerArray);
    // Unit 2 is not the default, so a build that simply reset the selection to unit 0 would be
    // caught.
    vortgl::glClientActiveTextureARB(GL_TEXTURE2_ARB);
    // Positions double as coordinates and colours; their values do not matter, but passing them
    // makes the build handle those arrays too.
    vortBuildMesh(square.indices, square.positions, square.positions, square.positions, nullptr, nullptr, 5, 2, 0,
                  0);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    void *pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, callerArray);
    GLint clientUnit = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientUnit);
    EXPECT_EQ(clientUnit, GL_TEXTURE2_ARB);
    // Undoes the test's own settings: the vertex array goes off and the client unit returns to 0.
    vortDisableArrays();
}

// The list holds the arrays as they were at build time, on both compilation roads.
TEST_F(MeshTest, DisplayListIgnoresLaterChangesToTheCallersArrays)
{
    for (unsigned flags : {0u, VORT_FLAT}) {
        // A red square over the left half of the view.
        float *positions = new float[12]{-1.1f, -1.1f, 0, 0, -1.1f, 0, 0, 1.1f, 0, -1.1f, 1.1f, 0};
        float *colours = new float[12]{1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
        static const int32_t indices[6] = {0, 1, 2, 0, 2, 3};
        Mesh *mesh = vortBuildMesh(indices, positions, nullptr, colours, nullptr, nullptr, 4, 2, 0, flags);
        // Pixel 64 shows view x = -0.55, inside the red square, and pixel 192 shows +0.55, on the
        // black background.
        const Pixel left = drawUnlit(mesh, 64, 128);
        const Pixel right = drawUnlit(mesh, 192, 128);
        EXPECT_GT(left.r, 200) << "flags " << flags;
        EXPECT_LT(right.r, 10) << "flags " << flags;

        // Shifts x from -1.1..0 to 0..1.1 and turns the colour green. A list that still read these
        // arrays would show black on the left and green on the right.
        for (int v = 0; v < 4; v++) {
            positions[3 * v] += 1.1f;
            colours[3 * v] = 0.0f;
            colours[3 * v + 1] = 1.0f;
        }
        const Pixel leftAfter = drawUnlit(mesh, 64, 128);
        const Pixel rightAfter = drawUnlit(mesh, 192, 128);
        EXPECT_EQ(leftAfter.r, left.r) << "flags " << flags;
        EXPECT_EQ(leftAfter.g, left.g) << "flags " << flags;
        EXPECT_EQ(rightAfter.r, right.r) << "flags " << flags;
        EXPECT_EQ(rightAfter.g, right.g) << "flags " << flags;
    }
}

TEST_F(MeshTest, DrawingLeavesTheCallersStateAlone)
{
    static FoldedSquare square;
    Mesh *mesh = vortBuildMesh(square.indices, square.positions, nullptr, nullptr, nullptr, nullptr, 5, 2, 0, 0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // An offset that is not the identity reveals a draw that resets the matrix as well as one that
    // leaves its own transform behind.
    glTranslatef(0.25f, 0, 0);
    // The flags ask for the opposite of the state set above, so a setting that is not restored
    // shows up in the checks below.
    vortDrawMesh(mesh, VORT_FLAT | VORT_NOCULL | VORT_ADD);
    GLint shadeModel = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    EXPECT_EQ(shadeModel, GL_SMOOTH);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    // GL stores matrices by column, so element 12 is the x translation.
    EXPECT_FLOAT_EQ(modelview[12], 0.25f);
}
