// The box drawer: corners and faces from two small tables, arrays in the scratch arena, one
// glDrawElements per batch. Relies on the scratch allocator and vortDisableArrays.
#include "particles/boxes.h"

#include "app/scratch.h"
#include "geometry/mesh.h"

#include <GL/gl.h>
#include <cstdint>

namespace {

constexpr int VERTICES_PER_BOX = 24;

// Per corner, which end of each axis it takes: 0 the minimum, 1 the maximum.
constexpr int CORNERS[8][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1},
};

// Bottom, top, back, right, front, left: counter-clockwise seen from outside.
struct BoxFace {
    int corners[4];
    float normal[3];
};
constexpr BoxFace FACES[6] = {
    {{0, 1, 2, 3}, {0, -1, 0}}, {{7, 6, 5, 4}, {0, 1, 0}},  {{0, 4, 5, 1}, {0, 0, -1}},
    {{1, 5, 6, 2}, {1, 0, 0}},  {{2, 6, 7, 3}, {0, 0, 1}},  {{3, 7, 4, 0}, {-1, 0, 0}},
};

// Writes one box's 24 positions and normals.
void writeBox(const float *centre, const float *half, float *positions, float *normals)
{
    float ends[2][3];
    for (int axis = 0; axis < 3; axis++) {
        ends[0][axis] = centre[axis] - half[axis];
        ends[1][axis] = centre[axis] + half[axis];
    }
    for (const BoxFace &face : FACES) {
        for (int corner : face.corners) {
            for (int axis = 0; axis < 3; axis++) {
                *positions++ = ends[CORNERS[corner][axis]][axis];
                *normals++ = face.normal[axis];
            }
        }
    }
}

} // namespace

void vortDrawBoxes(const float *centres, const float *halfExtents, int count)
{
    if (count <= 0)
        return;
    void *mark = vortTempAlloc(0);
    int vertexCount = VERTICES_PER_BOX * count;
    float *positions = (float *)vortTempAlloc(3 * sizeof(float) * vertexCount);
    float *normals = (float *)vortTempAlloc(3 * sizeof(float) * vertexCount);
    uint32_t *indices = (uint32_t *)vortTempAlloc(sizeof(uint32_t) * vertexCount);
    for (int k = 0; k < count; k++)
        writeBox(centres + 3 * k, halfExtents + 3 * k, positions + 3 * VERTICES_PER_BOX * k,
                 normals + 3 * VERTICES_PER_BOX * k);
    for (int v = 0; v < vertexCount; v++)
        indices[v] = (uint32_t)v;

    // Nothing but the arrays and the current normal (undefined after drawing from an array) is
    // touched: the whole server state need not be saved and restored around every batch.
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    vortDisableArrays();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, normals);
    glDrawElements(GL_QUADS, vertexCount, GL_UNSIGNED_INT, indices);
    glPopClientAttrib();
    glPopAttrib();

    vortTempFree(mark);
}
