// Generators of the primitive meshes; the lattice layout is shared by the sphere, the hemisphere
// and the grid. Relies only on the mesh builder.
#include "geometry/primitives.h"

#include <cmath>

namespace {

// Corner signs of the box's 24 vertices, four per face: top, bottom, back, front, right, left.
const int BOX_CORNERS[24][3] = {
    {-1, 1, -1},  {1, 1, -1},  {1, 1, 1},   {-1, 1, 1},   // top
    {-1, -1, -1}, {1, -1, -1}, {1, -1, 1},  {-1, -1, 1},  // bottom
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1},  {-1, 1, -1},  // back
    {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},   {-1, 1, 1},   // front
    {1, -1, -1},  {1, -1, 1},  {1, 1, 1},   {1, 1, -1},   // right
    {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1},  {-1, 1, -1},  // left
};
// Two triangles per face, counter-clockwise seen from outside.
const int32_t BOX_TRIANGLES[36] = {
    0,  2,  1,  0,  3,  2,  4,  5,  6,  4,  6,  7,  8,  10, 9,  8,  11, 10,
    12, 13, 14, 12, 14, 15, 16, 18, 17, 16, 19, 18, 20, 21, 22, 20, 22, 23,
};
const float BOX_FACE_UV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

void fillLatticeIndices(int columns, int rows, int32_t *indices)
{
    const int stride = columns + 1;
    for (int i = 0; i < rows; i++) {
        for (int k = 0; k < columns; k++) {
            const int32_t e = i * stride + k;
            const int32_t cell[6] = {e, e + stride, e + stride + 1, e, e + stride + 1, e + 1};
            for (int32_t index : cell)
                *indices++ = index;
        }
    }
}

// place(i, k, position, texcoord) fills the triple of vertex (i, k).
template <typename Place>
Mesh *buildLattice(int columns, int rows, unsigned flags, Place place)
{
    const int vertexCount = (rows + 1) * (columns + 1);
    const int triangleCount = 2 * rows * columns;
    int32_t *indices = new int32_t[3 * triangleCount];
    float *positions = new float[3 * vertexCount];
    float *texcoords = new float[3 * vertexCount];
    fillLatticeIndices(columns, rows, indices);
    for (int i = 0; i <= rows; i++) {
        for (int k = 0; k <= columns; k++) {
            const int v = i * (columns + 1) + k;
            place(i, k, positions + 3 * v, texcoords + 3 * v);
        }
    }
    return vortBuildMesh(indices, positions, texcoords, nullptr, nullptr, nullptr, vertexCount, triangleCount,
                         0, flags);
}

// A zone of the unit sphere from the north pole down to the polar angle phiSpan, texture
// coordinates running 0..1 around and down.
Mesh *buildSphereZone(int slices, int stacks, double phiSpan, unsigned flags)
{
    return buildLattice(slices, stacks, flags, [=](int i, int k, float *position, float *texcoord) {
        const double theta = (float)(k * 2.0 * M_PI / slices);
        const double phi = (float)(i * phiSpan / stacks);
        position[0] = (float)(std::sin(theta) * std::sin(phi));
        position[1] = (float)std::cos(phi);
        position[2] = (float)(std::sin(phi) * std::cos(theta));
        texcoord[0] = (float)k / slices;
        texcoord[1] = (float)i / stacks;
        texcoord[2] = 0.0f;
    });
}

} // namespace

Mesh *vortMeshBox(float size, unsigned flags)
{
    int32_t *indices = new int32_t[36];
    float *positions = new float[72];
    float *texcoords = new float[72];
    for (int i = 0; i < 36; i++)
        indices[i] = BOX_TRIANGLES[i];
    for (int v = 0; v < 24; v++) {
        for (int axis = 0; axis < 3; axis++)
            positions[3 * v + axis] = BOX_CORNERS[v][axis] * size;
        texcoords[3 * v] = BOX_FACE_UV[v % 4][0];
        texcoords[3 * v + 1] = BOX_FACE_UV[v % 4][1];
        texcoords[3 * v + 2] = 0.0f;
    }
    return vortBuildMesh(indices, positions, texcoords, nullptr, nullptr, nullptr, 24, 12, 0, flags);
}

Mesh *vortMeshSphere(int slices, int stacks, unsigned flags)
{
    return buildSphereZone(slices, stacks, M_PI, flags);
}

Mesh *vortMeshHemisphere(int slices, int stacks, unsigned flags)
{
    return buildSphereZone(slices, stacks, M_PI / 2.0, flags);
}

Mesh *vortMeshGrid(int columns, int rows, float sizeX, float /*reserved*/, float sizeZ, unsigned flags)
{
    const float halfColumns = columns / 2 + 0.5f;
    const float halfRows = rows / 2 + 0.5f;
    return buildLattice(columns, rows, flags, [=](int i, int k, float *position, float *texcoord) {
        position[0] = sizeX * (k - halfColumns);
        position[1] = 0.0f;
        position[2] = sizeZ * (i - halfRows);
        texcoord[0] = (float)k;
        texcoord[1] = (float)i;
        texcoord[2] = 0.0f;
    });
}
