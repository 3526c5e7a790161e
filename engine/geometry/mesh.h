// Static meshes: the Mesh record, its builder (centre, radius, faces, smooth normals, generated
// texture coordinates and colours, display list) and its drawing. Relies on the render core's
// flag word, state brackets, multitexture entry points and loading progress report.
#pragma once

#include "render/render_state.h"

#include <cstdint>

// One triangle: its vertex indices, unit normal and centre (the mean of its three positions).
struct MeshFace {
    int32_t index[3];
    float normal[3];
    float centre[3];
};

// Built once at load time and never freed. The caller's arrays (positions, indices, the optional
// texture coordinates, colours, normal faces and copy pairs) are kept by reference and must
// outlive the mesh; normals, faces and generated arrays belong to the mesh.
struct Mesh {
    uint32_t list;
    int32_t vertexCount;
    int32_t triangleCount;
    MeshFace *faces;
    const float *positions;
    float *normals;
    // (s, t, r) per vertex, or null.
    const float *texcoords;
    // RGB per vertex, or null.
    const float *colours;
    const int32_t *indices;
    float centre[3];
    // Largest distance of a vertex from the origin.
    float radius;
    // Optional second triangle list used instead of indices for the normals.
    const int32_t *normalFaces;
    // Optional (target, source) vertex pairs whose normal sums are copied before normalising.
    const int32_t *normalCopies;
    int32_t normalCopyCount;
};

// The bits of the flag word the builder interprets: VORT_FLAT, VORT_UVSEAM, VORT_NORMALCOLOUR,
// VORT_SPHEREUV.
constexpr unsigned VORT_MESH_MASK = VORT_FLAT | VORT_UVSEAM | VORT_NORMALCOLOUR | VORT_SPHEREUV;
static_assert(VORT_MESH_MASK == 0x3808000, "the mesh bits of the flag word");

// Builds a mesh from the caller's arrays and reports one loading step. texcoords,
// colours, normalFaces and normalCopies may be null (normalCopyCount 0); copy pairs apply only
// together with normalFaces.
Mesh *vortBuildMesh(const int32_t *indices, const float *positions, const float *texcoords,
                    const float *colours, const int32_t *normalFaces, const int32_t *normalCopies,
                    int vertexCount, int triangleCount, int normalCopyCount, unsigned flags);
// Face normals and the vertex normals (normalised sums of the adjacent face normals). A vertex
// whose sum is zero (it touches only zero-area triangles) points away from the mesh centre.
void vortMeshNormals(Mesh *mesh);
// Compiles list as one glDrawElements over client arrays; texcoords and colours may be null.
void vortMeshCompile(uint32_t list, const float *positions, const float *normals, const float *texcoords,
                     const float *colours, const int32_t *indices, int vertexCount, int triangleCount);
// The mesh's display list under the render state of flags, leaving the caller's state intact.
void vortDrawMesh(const Mesh *mesh, unsigned flags);
// Switches off the vertex, normal and colour arrays and the texture-coordinate arrays of client
// units 3 to 0; client unit 0 stays selected.
void vortDisableArrays();

// ---- Internal ----------------------------------------------------------------------------------
// The builder's own steps, declared for its tests.
// out = normalize((a - c) x (b - c)). A triangle whose area is lost in float rounding (two corners
// coincide, as on the pole rows of the round primitives) gets (0, 0, 0), so it adds nothing to
// its corners' vertex normals.
void vortFaceNormal(const float *a, const float *b, const float *c, float *out);
