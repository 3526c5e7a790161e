// The mesh builder: centre, radius, faces and smooth normals at load time, then one display list
// per mesh. Relies on the render core (flag bits, render state, state brackets, the multitexture
// entry points) and the loading progress report.
#include "geometry/mesh.h"

#include "app/load_progress.h"
#include "render/caps.h"
#include "render/render_state.h"
#include "render/view.h"

#include <cmath>

namespace {

// Below this ratio of |cross product| to the squared longest edge a triangle's area is float
// rounding noise (the pole rows of the round primitives), and its direction means nothing.
constexpr long double ZERO_AREA_RATIO = 1e-5L;
// Texture-coordinate jumps wider than this mark a triangle that straddles a mapping's wrap-around.
constexpr float SEAM_JUMP = 0.8f;
// The largest float below 0.2: coordinates under it are moved across the wrap-around.
constexpr float SEAM_LOW = 0.19999998807907104f;

const float *vertexOf(const float *array, int32_t vertex)
{
    return array + 3 * vertex;
}

long double squaredLength(const long double v[3])
{
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

// v times the reciprocal of its length, that factor rounded to float; false (out untouched) when
// the factor is not finite (length 0, or too short for a float reciprocal).
bool normaliseInto(const long double v[3], float *out)
{
    const float scale = (float)(1.0L / std::sqrt(squaredLength(v)));
    if (!std::isfinite(scale))
        return false;
    for (int i = 0; i < 3; i++)
        out[i] = (float)(v[i] * scale);
    return true;
}

void computeCentreAndRadius(Mesh *mesh)
{
    double sum[3] = {0.0, 0.0, 0.0};
    float radius = 0.0f;
    for (int v = 0; v < mesh->vertexCount; v++) {
        const float *p = vertexOf(mesh->positions, v);
        for (int i = 0; i < 3; i++)
            sum[i] += p[i];
        radius = std::fmax(radius, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    }
    // An empty mesh sits at the origin rather than at 0/0.
    const int count = mesh->vertexCount > 0 ? mesh->vertexCount : 1;
    for (int i = 0; i < 3; i++)
        mesh->centre[i] = (float)(sum[i] / count);
    mesh->radius = radius;
}

void fillFaces(Mesh *mesh)
{
    for (int f = 0; f < mesh->triangleCount; f++) {
        MeshFace &face = mesh->faces[f];
        for (int corner = 0; corner < 3; corner++)
            face.index[corner] = mesh->indices[3 * f + corner];
        for (int i = 0; i < 3; i++) {
            float sum = 0.0f;
            for (int corner = 0; corner < 3; corner++)
                sum += vertexOf(mesh->positions, face.index[corner])[i];
            face.centre[i] = sum / 3.0f;
        }
    }
}

// A vertex that touches only zero-area triangles (a pole of a round primitive) points away from
// the mesh centre; one at the centre itself points up.
void fallbackNormal(const Mesh *mesh, int32_t vertex, float *out)
{
    const float *p = vertexOf(mesh->positions, vertex);
    const long double away[3] = {(long double)p[0] - mesh->centre[0], (long double)p[1] - mesh->centre[1],
                                 (long double)p[2] - mesh->centre[2]};
    if (normaliseInto(away, out))
        return;
    out[0] = 0.0f;
    out[1] = 1.0f;
    out[2] = 0.0f;
}

float *generateSphereUV(const Mesh *mesh)
{
    float *texcoords = new float[3 * mesh->vertexCount];
    for (int v = 0; v < mesh->vertexCount; v++) {
        const float *n = vertexOf(mesh->normals, v);
        texcoords[3 * v] = (float)(std::atan2(n[0], n[2]) / (2.0 * M_PI) + 0.5);
        texcoords[3 * v + 1] = n[1] * 0.5f + 0.5f;
        texcoords[3 * v + 2] = 0.0f;
    }
    return texcoords;
}

float *generateNormalColours(const Mesh *mesh)
{
    float *colours = new float[3 * mesh->vertexCount];
    for (int i = 0; i < 3 * mesh->vertexCount; i++)
        colours[i] = mesh->normals[i] * 0.5f + 0.5f;
    return colours;
}

// One coordinate (s or t) of a triangle's three corners: when an edge jumps across the mapping's
// wrap-around, the low side is moved past 1 so the triangle interpolates the short way.
void repairSeam(float c[3])
{
    int jumps = 0;
    for (int edge = 0; edge < 3; edge++)
        if (std::fabs(c[edge] - c[(edge + 1) % 3]) > SEAM_JUMP)
            jumps++;
    if (jumps == 0)
        return;
    for (int corner = 0; corner < 3; corner++)
        if (c[corner] < SEAM_LOW)
            c[corner] += 1.0f;
}

// Every unit gets the coordinates, so whichever units a binding uses find them.
void sendTexCoord(float s, float t)
{
    static const GLenum units[4] = {GL_TEXTURE3_ARB, GL_TEXTURE2_ARB, GL_TEXTURE0_ARB, GL_TEXTURE1_ARB};
    for (GLenum unit : units)
        vortgl::glMultiTexCoord2fARB(unit, s, t);
}

void emitTriangle(const Mesh *mesh, const MeshFace &face, unsigned flags)
{
    const int32_t *v = face.index;
    if (flags & VORT_FLAT) {
        float n[3];
        vortFaceNormal(vertexOf(mesh->positions, v[0]), vertexOf(mesh->positions, v[1]),
                       vertexOf(mesh->positions, v[2]), n);
        glNormal3fv(n);
    }
    float s[3] = {0.0f, 0.0f, 0.0f}, t[3] = {0.0f, 0.0f, 0.0f};
    if (mesh->texcoords) {
        for (int corner = 0; corner < 3; corner++) {
            s[corner] = vertexOf(mesh->texcoords, v[corner])[0];
            t[corner] = vertexOf(mesh->texcoords, v[corner])[1];
        }
        if (flags & VORT_UVSEAM) {
            repairSeam(s);
            repairSeam(t);
        }
    }
    for (int corner = 0; corner < 3; corner++) {
        if (!(flags & VORT_FLAT))
            glNormal3fv(vertexOf(mesh->normals, v[corner]));
        if (mesh->texcoords)
            sendTexCoord(s[corner], t[corner]);
        if (mesh->colours)
            glColor3fv(vertexOf(mesh->colours, v[corner]));
        glVertex3fv(vertexOf(mesh->positions, v[corner]));
    }
}

// Immediate mode, for what client arrays cannot carry: one normal per face, or seam-repaired
// coordinates that differ per triangle.
void compileImmediate(const Mesh *mesh, unsigned flags)
{
    glNewList(mesh->list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (int f = 0; f < mesh->triangleCount; f++)
        emitTriangle(mesh, mesh->faces[f], flags);
    glEnd();
    glEndList();
}

} // namespace

void vortFaceNormal(const float *a, const float *b, const float *c, float *out)
{
    long double u[3], w[3], e[3];
    for (int i = 0; i < 3; i++) {
        u[i] = (long double)a[i] - c[i];
        w[i] = (long double)b[i] - c[i];
        e[i] = (long double)a[i] - b[i];
    }
    const long double cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                  u[0] * w[1] - u[1] * w[0]};
    const long double longest = std::fmax(squaredLength(e), std::fmax(squaredLength(u), squaredLength(w)));
    const bool zeroArea = squaredLength(cross) <= ZERO_AREA_RATIO * ZERO_AREA_RATIO * longest * longest;
    if (zeroArea || !normaliseInto(cross, out))
        out[0] = out[1] = out[2] = 0.0f;
}

void vortMeshNormals(Mesh *mesh)
{
    float *normals = mesh->normals;
    for (int i = 0; i < 3 * mesh->vertexCount; i++)
        normals[i] = 0.0f;
    const int32_t *triangles = mesh->normalFaces ? mesh->normalFaces : mesh->indices;
    for (int f = 0; f < mesh->triangleCount; f++) {
        const int32_t *v = triangles + 3 * f;
        float *n = mesh->faces[f].normal;
        vortFaceNormal(vertexOf(mesh->positions, v[0]), vertexOf(mesh->positions, v[1]),
                       vertexOf(mesh->positions, v[2]), n);
        for (int corner = 0; corner < 3; corner++)
            for (int i = 0; i < 3; i++)
                normals[3 * v[corner] + i] += n[i];
    }
    if (mesh->normalFaces) {
        for (int c = 0; c < mesh->normalCopyCount; c++) {
            const int32_t target = mesh->normalCopies[2 * c], source = mesh->normalCopies[2 * c + 1];
            for (int i = 0; i < 3; i++)
                normals[3 * target + i] = normals[3 * source + i];
        }
    }
    for (int v = 0; v < mesh->vertexCount; v++) {
        float *n = normals + 3 * v;
        const long double sum[3] = {n[0], n[1], n[2]};
        if (!normaliseInto(sum, n))
            fallbackNormal(mesh, v, n);
    }
}

Mesh *vortBuildMesh(const int32_t *indices, const float *positions, const float *texcoords,
                    const float *colours, const int32_t *normalFaces, const int32_t *normalCopies,
                    int vertexCount, int triangleCount, int normalCopyCount, unsigned flags)
{
    const unsigned f = flags & VORT_MESH_MASK;
    Mesh *mesh = new Mesh();
    mesh->vertexCount = vertexCount;
    mesh->triangleCount = triangleCount;
    mesh->positions = positions;
    mesh->texcoords = texcoords;
    mesh->colours = colours;
    mesh->indices = indices;
    mesh->normalFaces = normalFaces;
    mesh->normalCopies = normalCopies;
    mesh->normalCopyCount = normalCopyCount;
    mesh->faces = new MeshFace[triangleCount];
    mesh->normals = new float[3 * vertexCount];

    computeCentreAndRadius(mesh);
    fillFaces(mesh);
    vortMeshNormals(mesh);
    if (!mesh->texcoords && (f & VORT_SPHEREUV))
        mesh->texcoords = generateSphereUV(mesh);
    if (!mesh->colours && (f & VORT_NORMALCOLOUR))
        mesh->colours = generateNormalColours(mesh);

    mesh->list = glGenLists(1);
    if (f & (VORT_FLAT | VORT_UVSEAM))
        compileImmediate(mesh, f);
    else
        vortMeshCompile(mesh->list, mesh->positions, mesh->normals, mesh->texcoords, mesh->colours,
                        mesh->indices, vertexCount, triangleCount);
    vortLoadStepDone();
    return mesh;
}

void vortDisableArrays()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    for (int unit = 3; unit >= 0; unit--) {
        vortgl::glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

// The list holds the arrays' contents as they are at compile time; the vertex count only sizes them.
void vortMeshCompile(uint32_t list, const float *positions, const float *normals, const float *texcoords,
                     const float *colours, const int32_t *indices, int /*vertexCount*/, int triangleCount)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    vortDisableArrays();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, normals);
    if (texcoords) {
        for (int unit = 3; unit >= 0; unit--) {
            vortgl::glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(3, GL_FLOAT, 0, texcoords);
        }
    }
    if (colours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, colours);
    }
    glNewList(list, GL_COMPILE);
    glDrawElements(GL_TRIANGLES, 3 * triangleCount, GL_UNSIGNED_INT, indices);
    glEndList();
    glPopClientAttrib();
    glPopAttrib();
}

void vortDrawMesh(const Mesh *mesh, unsigned flags)
{
    vortPushState();
    vortSetRenderState(flags);
    glCallList(mesh->list);
    vortPopState();
}
