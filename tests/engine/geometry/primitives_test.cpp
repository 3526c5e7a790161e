// The primitive meshes: counts, the lattice layout and order, positions and coordinates, the
// normals they come out with, and faceted against smooth shading.
#include "geometry/primitives.h"
#include "render/render_state.h"
#include "render/screen_quads.h"
#include "tests/engine/geometry/mesh_fixture.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Positions are packed as three floats per vertex, hence the stride of 3. The pointer leads into
// the mesh's own array and the index is not checked.
const float *positionOf(const Mesh *mesh, int vertex)
{
    return mesh->positions + 3 * vertex;
}

float dot(const float *a, const float *b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The tolerance is absolute. Around 16.5, the largest grid coordinate here, neighbouring floats
// lie about 1.9e-6 apart, so such a value has to match exactly.
void expectTriple(const float *actual, float x, float y, float z, const char *what)
{
    EXPECT_NEAR(actual[0], x, 1e-6f) << what;
    EXPECT_NEAR(actual[1], y, 1e-6f) << what;
    EXPECT_NEAR(actual[2], z, 1e-6f) << what;
}

} // namespace

TEST_F(MeshTest, PrimitiveCounts)
{
    struct Case {
        const char *name;
        // The build is deferred in a function so that the loop can read the loading step counter
        // just before each mesh is made.
        std::function<Mesh *()> build;
        // A lattice of c by r cells has (c + 1)(r + 1) vertices and 2cr triangles: 3 x 5 gives 4 *
        // 6 = 24 and 30. The seam and the poles are not merged, so the sphere keeps 33 * 33 =
        // 1089. A box has four corners of its own for each of six faces, which lets every face
        // keep its own normal.
        int vertices, triangles;
    } cases[] = {
        {"sphere 32 x 32", [] { return vortMeshSphere(32, 32, 0); }, 1089, 2048},
        {"hemisphere 32 x 16", [] { return vortMeshHemisphere(32, 16, 0); }, 561, 1024},
        {"grid 32 x 32", [] { return vortMeshGrid(32, 32, 1.0f, 1.0f, 1.0f, 0); }, 1089, 2048},
        {"grid 3 x 5", [] { return vortMeshGrid(3, 5, 1.0f, 1.0f, 1.0f, 0); }, 24, 30},
        {"box 1", [] { return vortMeshBox(1.0f, 0); }, 24, 12},
        {"box 0.25, flat", [] { return vortMeshBox(0.25f, VORT_FLAT); }, 24, 12},
    };
    for (const Case &c : cases) {
        // The counter is global and runs on from earlier meshes, so only its difference is
        // checked: one step for each mesh built.
        const int stepsBefore = vortLoadingSteps;
        const Mesh *mesh = c.build();
        EXPECT_EQ(mesh->vertexCount, c.vertices) << c.name;
        EXPECT_EQ(mesh->triangleCount, c.triangles) << c.name;
        EXPECT_EQ(vortLoadingSteps, stepsBefore + 1) << c.name;
        EXPECT_TRUE(glIsList(mesh->list)) << c.name;
        // Three indices per triangle. The assertions end the whole test at the first index outside
        // the vertex array.
        for (int i = 0; i < 3 * mesh->triangleCount; i++) {
            ASSERT_GE(mesh->indices[i], 0) << c.name;
            ASSERT_LT(mesh->indices[i], mesh->vertexCount) << c.name;
        }
    }
}

TEST_F(MeshTest, LatticeTrianglesRunCellByCell)
{
    // 4 columns, 2 rows: rows of 5 vertices.
    const Mesh *mesh = vortMeshSphere(4, 2, 0);
    // With v the cell's first vertex and rows of 5, a cell is v, v+5, v+6 and then v, v+6, v+1.
    // Both triangles share the diagonal from v to v+6.
    const int32_t firstCell[6] = {0, 5, 6, 0, 6, 1};
    const int32_t secondCell[6] = {1, 6, 7, 1, 7, 2};
    // Cells advance along a row before moving to the next. The eighth and last cell is column 3 of
    // row 1, so v = 5 + 3 = 8 and its indices start at 6 * 7 = 42.
    const int32_t lastCell[6] = {8, 13, 14, 8, 14, 9};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(mesh->indices[i], firstCell[i]) << i;
        EXPECT_EQ(mesh->indices[6 + i], secondCell[i]) << i;
        EXPECT_EQ(mesh->indices[42 + i], lastCell[i]) << i;
    }
}

TEST_F(MeshTest, SphereAndHemisphereLattices)
{
    // Two rows split the hemisphere's quarter turn into steps of 45 degrees, so the middle row has
    // height and ring radius both equal to sqrt(0.5).
    const float half = std::sqrt(0.5f);
    const Mesh *sphere = vortMeshSphere(4, 2, 0);
    const Mesh *dome = vortMeshHemisphere(4, 2, 0);
    struct Case {
        const char *name;
        const Mesh *mesh;
        // The index is row * 5 + column. Vertex 13 of the dome is row 2, column 3: three quarters
        // of a turn from +z, which is -x, with coordinates 3/4 and 2/2.
        int vertex;
        float position[3];
        float texcoord[2];
    } cases[] = {
        {"sphere north pole", sphere, 2, {0, 1, 0}, {0.5f, 0}},
        {"sphere equator, theta 0", sphere, 5, {0, 0, 1}, {0, 0.5f}},
        {"sphere equator, theta pi/2", sphere, 6, {1, 0, 0}, {0.25f, 0.5f}},
        {"sphere seam repeats column 0 in position only", sphere, 9, {0, 0, 1}, {1, 0.5f}},
        {"sphere south pole", sphere, 12, {0, -1, 0}, {0.5f, 1}},
        {"hemisphere pole", dome, 4, {0, 1, 0}, {1, 0}},
        {"hemisphere middle row", dome, 5, {0, half, half}, {0, 0.5f}},
        {"hemisphere equator", dome, 13, {-1, 0, 0}, {0.75f, 1}},
    };
    for (const Case &c : cases) {
        expectTriple(positionOf(c.mesh, c.vertex), c.position[0], c.position[1], c.position[2], c.name);
        // Texture coordinates also take three floats per vertex, and the third is expected to be
        // 0.
        expectTriple(c.mesh->texcoords + 3 * c.vertex, c.texcoord[0], c.texcoord[1], 0.0f, c.name);
    }
    EXPECT_NEAR(sphere->radius, 1.0f, 1e-6f);
}

TEST_F(MeshTest, SphereUvKeepsTheLatticeCoordinates)
{
    // Rows hold 33 vertices, so row 1, column 1 is vertex 33 + 1 = 34. With this flag its
    // coordinates are still column / 32 and row / 32.
    const Mesh *mesh = vortMeshSphere(32, 32, VORT_SPHEREUV);
    const float *vertex34 = mesh->texcoords + 3 * 34;  // row 1, column 1
    EXPECT_FLOAT_EQ(vertex34[0], 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(vertex34[1], 1.0f / 32.0f);
}

TEST_F(MeshTest, GridSpans)
{
    struct Case {
        int columns, rows;
        float sizeX, sizeZ;
        // One cell is always centred on the origin, so an even count reaches one cell further to
        // the negative side. Four columns of size 1 run from -(2 + 0.5) = -2.5 to 1.5; four rows
        // of size 0.5 run from -1.25 to 0.75.
        float minX, maxX, minZ, maxZ;
    } cases[] = {
        {3, 3, 1.0f, 1.0f, -1.5f, 1.5f, -1.5f, 1.5f},
        {4, 3, 1.0f, 1.0f, -2.5f, 1.5f, -1.5f, 1.5f},
        {32, 32, 1.0f, 1.0f, -16.5f, 15.5f, -16.5f, 15.5f},
        {3, 4, 2.0f, 0.5f, -3.0f, 3.0f, -1.25f, 0.75f},
    };
    for (const Case &c : cases) {
        // The 7.0 is the size along y. A flat grid must not show it, so the heights below stay 0
        // and the normals stay unit length.
        const Mesh *mesh = vortMeshGrid(c.columns, c.rows, c.sizeX, 7.0f, c.sizeZ, 0);
        const int last = mesh->vertexCount - 1;
        expectTriple(positionOf(mesh, 0), c.minX, 0.0f, c.minZ, "first vertex");
        // Rows run along x: the next vertex is one column over.
        expectTriple(positionOf(mesh, 1), c.minX + c.sizeX, 0.0f, c.minZ, "second vertex");
        expectTriple(mesh->texcoords + 3, 1.0f, 0.0f, 0.0f, "second coordinates");
        expectTriple(positionOf(mesh, last), c.maxX, 0.0f, c.maxZ, "last vertex");
        // Grid coordinates count cells instead of running from 0 to 1, so the far corner reads
        // (columns, rows) whatever the cell sizes are.
        expectTriple(mesh->texcoords + 3 * last, (float)c.columns, (float)c.rows, 0.0f, "last coordinates");
        for (int v = 0; v < mesh->vertexCount; v++)
            expectTriple(mesh->normals + 3 * v, 0.0f, 1.0f, 0.0f, "grid normal");
    }
}

TEST_F(MeshTest, BoxNormalsAreItsFaceNormals)
{
    const float s = 1.5f;
    const Mesh *mesh = vortMeshBox(s, 0);
    // The order of the faces is part of the check: vertices come in fours and triangles in pairs,
    // so v / 4 and f / 2 both select a row here.
    const float faceNormals[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}};
    for (int v = 0; v < 24; v++) {
        const float *n = faceNormals[v / 4];
        expectTriple(mesh->normals + 3 * v, n[0], n[1], n[2], "vertex normal");
        // Every vertex lies on its face's plane.
        EXPECT_FLOAT_EQ(dot(positionOf(mesh, v), n), s) << "vertex " << v;
    }
    for (int f = 0; f < 12; f++) {
        const float *n = faceNormals[f / 2];
        expectTriple(mesh->faces[f].normal, n[0], n[1], n[2], "face normal");
    }
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int v = 0; v < 24; v++)
        expectTriple(mesh->texcoords + 3 * v, uv[v % 4][0], uv[v % 4][1], 0.0f, "box coordinates");
    expectTriple(positionOf(mesh, 2), s, s, s, "top corner");
    // The size is half an edge, so the box spans -1.5 to 1.5 and its radius is the distance to a
    // corner, 1.5 * sqrt(3), about 2.598.
    EXPECT_NEAR(mesh->radius, s * std::sqrt(3.0f), 1e-6f);
}

// Poles and seams included: every normal is finite, unit length and points outwards, also at the
// pole corners that touch only zero-area triangles and next to the slivers of the south pole.
// Seam and pole corners see the faces of one side only, so they lean by up to half a cell.
TEST_F(MeshTest, RoundNormalsAreUnitAndOutward)
{
    struct Case {
        const char *name;
        const Mesh *mesh;
        // Lower bound for the cosine between normal and outward direction. Half a cell is 5.6
        // degrees with 32 columns (cosine 0.995) and 22.5 degrees with 8 (0.924), so each bound
        // lies just below.
        float leastOutward;
    } cases[] = {
        {"sphere 32 x 32", vortMeshSphere(32, 32, 0), 0.99f},
        {"sphere 8 x 8", vortMeshSphere(8, 8, 0), 0.92f},
        {"hemisphere 32 x 16", vortMeshHemisphere(32, 16, 0), 0.99f},
    };
    for (const Case &c : cases) {
        for (int v = 0; v < c.mesh->vertexCount; v++) {
            const float *n = c.mesh->normals + 3 * v;
            ASSERT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2])) << c.name << " " << v;
            EXPECT_NEAR(dot(n, n), 1.0f, 1e-5f) << c.name << ", vertex " << v;
            // The shapes are unit spheres around the origin, so a vertex's position is itself the
            // outward unit direction and the dot product is the cosine.
            EXPECT_GT(dot(n, positionOf(c.mesh, v)), c.leastOutward) << c.name << ", vertex " << v;
        }
        // Face normals need only be finite here. The zero-area triangles at the poles have no
        // direction, and dividing by their zero length would give NaN.
        for (int f = 0; f < c.mesh->triangleCount; f++) {
            const float *n = c.mesh->faces[f].normal;
            ASSERT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2])) << c.name << " " << f;
        }
    }
}

// A face of the sphere that looks most nearly at the viewer, sampled at its centre and at three
// points 60% of the way to its corners, all well inside the triangle. Eight faces tie for the
// front up to rounding, so the first of them is taken: the light leaves it a steep gradient.
TEST_F(MeshTest, FlatSphereShowsFacetsUnderSmoothShading)
{
    const Mesh *flat = vortMeshSphere(8, 8, VORT_FLAT);
    const Mesh *smooth = vortMeshSphere(8, 8, 0);
    float mostFrontal = -1.0f;
    for (int f = 0; f < flat->triangleCount; f++)
        mostFrontal = std::max(mostFrontal, flat->faces[f].normal[2]);
    int front = 0;
    // The tolerance makes the choice independent of which tied face rounds highest. The loop ends
    // at the latest on the face that supplied the maximum.
    while (flat->faces[front].normal[2] < mostFrontal - 1e-5f)
        front++;
    const MeshFace &face = flat->faces[front];
    // Only the centre is set here; the loop below fills the other three rows. Both meshes are
    // sampled at these same pixels.
    int samples[4][2] = {{viewPixel(face.centre[0]), viewPixel(face.centre[1])}};
    for (int corner = 0; corner < 3; corner++) {
        const float *p = positionOf(flat, face.index[corner]);
        for (int axis = 0; axis < 2; axis++)
            samples[corner + 1][axis] = viewPixel(face.centre[axis] + 0.6f * (p[axis] - face.centre[axis]));
    }
    // Draws the mesh and returns the range over all samples and all three channels, so a result of
    // 0 also means the colour is a pure grey.
    auto spread = [&](const Mesh *mesh) {
        drawLit(mesh);
        int low = 255, high = 0;
        for (const auto &xy : samples) {
            const Pixel p = readPixel(xy[0], xy[1]);
            low = std::min({low, p.r, p.g, p.b});
            high = std::max({high, p.r, p.g, p.b});
        }
        // Without this a black face would pass the flat check, since its spread is 0 as well.
        EXPECT_GT(high, 40) << "the face is lit";
        return high - low;
    };
    EXPECT_EQ(spread(flat), 0);
    EXPECT_GT(spread(smooth), 8);
}

// Drawn in white with back faces culled: the open shapes show from above and vanish from below,
// so their triangles face outwards.
TEST_F(MeshTest, PrimitivesDrawFacingOutwards)
{
    struct Case {
        const char *name;
        const Mesh *mesh;
        // Degrees about the x axis. +90 turns the top (+y) towards the viewer on +z, and -90 turns
        // it away.
        float tiltX;
        bool covered;
    } cases[] = {
        {"box", vortMeshBox(0.5f, 0), 30.0f, true},
        {"sphere", vortMeshSphere(32, 32, 0), 0.0f, true},
        {"hemisphere from above", vortMeshHemisphere(32, 16, 0), 90.0f, true},
        {"hemisphere from below", vortMeshHemisphere(32, 16, 0), -90.0f, false},
        {"grid from above", vortMeshGrid(3, 3, 1.0f, 1.0f, 1.0f, 0), 90.0f, true},
        {"grid from below", vortMeshGrid(3, 3, 1.0f, 1.0f, 1.0f, 0), -90.0f, false},
    };
    for (const Case &c : cases) {
        // glRotatef multiplies into the current matrix, so the view is set afresh for each case;
        // otherwise the tilts would add up.
        setView();
        glRotatef(c.tiltX, 1, 0, 0);
        glColor3f(1, 1, 1);
        vortDrawMesh(c.mesh, 0);
        // The unequal offsets keep the sample off the diagonal of the grid's middle cell and off
        // the hemisphere's pole.
        const Pixel centre = readPixel(VIEW_SIZE / 2 + 3, VIEW_SIZE / 2 + 5);
        EXPECT_EQ(centre.g, c.covered ? 255 : 0) << c.name;
    }
}
