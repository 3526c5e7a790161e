// The particle renderer and its radix sort. Keys, draw order and quads live in the scratch arena
// for one call; the sort buffer, the rotation tables and the index caches are the only state kept.
// Relies on the render state, the texture bindings, the mesh layer's array switch and the shared
// generator.
#include "particles/particles.h"

#include "app/errors.h"
#include "app/frame_stages.h"
#include "app/scratch.h"
#include "geometry/mesh.h"
#include "render/caps.h"
#include "render/numeric.h"
#include "render/render_state.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

SortPair vortSortPairs[VORT_SORT_PAIRS];
static SortPair pingPong[VORT_SORT_PAIRS];
static uint32_t histograms[4][256];

// The key's bits turned so that unsigned order is IEEE order: negatives flipped whole, positives
// with the sign bit set.
static inline uint32_t orderedBits(float key)
{
    uint32_t t;
    memcpy(&t, &key, sizeof t);
    return (t & 0x80000000u) ? ~t : (t ^ 0x80000000u);
}

void vortRadixsort(int count)
{
    if (count > VORT_SORT_PAIRS) {
        vortFatal("dumbass");
        count = VORT_SORT_PAIRS;
    }
    memset(histograms, 0, sizeof histograms);
    for (int i = 0; i < count; i++) {
        uint32_t t = orderedBits(vortSortPairs[i].key);
        for (int b = 0; b < 4; b++)
            histograms[b][(t >> (8 * b)) & 0xFF]++;
    }
    for (auto &histogram : histograms) {
        uint32_t sum = 0;
        for (uint32_t &counter : histogram) {
            uint32_t n = counter;
            counter = sum;
            sum += n;
        }
    }
    SortPair *from = vortSortPairs;
    SortPair *to = pingPong;
    for (int b = 0; b < 4; b++) {
        uint32_t *histogram = histograms[b];
        for (int i = 0; i < count; i++) {
            uint32_t slot = (orderedBits(from[i].key) >> (8 * b)) & 0xFF;
            to[histogram[slot]++] = from[i];
        }
        SortPair *swap = from;
        from = to;
        to = swap;
    }
}

// ---- batch building ----

constexpr int ANGLES = 1024;

// One builder's constant tables and its cached identity index array.
struct BatchTables {
    bool filled;
    float sine[ANGLES];
    float cosine[ANGLES];
    int random[ANGLES];
    GLuint *indices;
    int indexCount;
};

static BatchTables spriteTables;
static BatchTables plainTables;

static void fillTables(BatchTables *tables)
{
    if (tables->filled)
        return;
    for (int k = 0; k < ANGLES; k++) {
        double theta = 2.0 * M_PI * k / ANGLES - M_PI / 4.0;
        tables->sine[k] = (float)sin(theta);
        tables->cosine[k] = (float)cos(theta);
    }
    for (int k = 0; k < ANGLES; k++)
        tables->random[k] = vortRand();
    tables->filled = true;
}

// An identity index array of at least count entries; grows only.
static const GLuint *identityIndices(BatchTables *tables, int count)
{
    if (count > tables->indexCount) {
        free(tables->indices);
        tables->indices = (GLuint *)malloc(sizeof(GLuint) * count);
        for (int k = 0; k < count; k++)
            tables->indices[k] = (GLuint)k;
        tables->indexCount = count;
    }
    return tables->indices;
}

// How big a sprite's cell looks: the eye, the unit view axis, picture pixels per world unit at
// depth 1 and the texels across a cell.
struct SpriteView {
    float eye[3];
    float forward[3];
    float pixelsPerUnit;
    float cellTexels;
};

// How the current matrices put an eye-facing quad on the picture, for telling which quads can
// cover a pixel centre: the product of projection and modelview, the projection's spread of
// the eye's x and y onto the picture's, and the viewport.
struct ScreenReach {
    float clip[16];
    float spreadX, spreadY;
    float viewport[4];
};

// What every batch shares: the caller's arrays, the camera axes, the scales and flags.
struct ParticleCall {
    const float *positions;
    const float *normals;
    const float *rotations;
    const float *sizes;
    const float *colours;
    float right[3];
    float up[3];
    float sizeScale;
    float colourScale;
    int flags;
    Texture *texture;
    // Sprite entry only.
    const SpriteSheet *sheet;
    const float *fades;
    const int *variants;
    // Each sprite shows the cell nearest its fade alone, without the cross-fade.
    bool nearestCell;
    // On the fast path: sprites are trimmed to what their cells can show.
    const SpriteView *view;
    // On the fast path: quads that cover no pixel centre are not drawn.
    const ScreenReach *reach;
};

// The vertex arrays of one batch: 4 vertices per particle.
struct BatchArrays {
    float *vertices;
    float *colours;
    float *texcoords[2];
};

static BatchArrays allocateBatch(int n, int texcoordSets)
{
    BatchArrays arrays = {};
    arrays.vertices = (float *)vortTempAlloc(sizeof(float) * 12 * n);
    arrays.colours = (float *)vortTempAlloc(sizeof(float) * 16 * n);
    for (int set = 0; set < texcoordSets; set++)
        arrays.texcoords[set] = (float *)vortTempAlloc(sizeof(float) * 8 * n);
    return arrays;
}

static int angleIndex(const ParticleCall &call, const BatchTables &tables, int p)
{
    if (!(call.flags & VORT_PARTICLE_ROTATE))
        return 0;
    if (call.rotations)
        return (int)(call.rotations[p] * 1023.0f) & (ANGLES - 1);
    return tables.random[p & (ANGLES - 1)] & (ANGLES - 1);
}

// The four corners of particle p into out (12 floats): top left, top right, bottom right,
// bottom left when unrotated.
static inline void quadCorners(const ParticleCall &call, const BatchTables &tables, int p, float *out)
{
    const float size = call.sizes ? call.sizeScale * call.sizes[p] : call.sizeScale;
    const int a = angleIndex(call, tables, p);
    const float A = size * tables.sine[a];
    const float B = size * tables.cosine[a];
    const float *P = call.positions + 3 * p;
    for (int k = 0; k < 3; k++) {
        const float aR = A * call.right[k], bR = B * call.right[k];
        const float aU = A * call.up[k], bU = B * call.up[k];
        out[k] = P[k] + aR + bU;
        out[3 + k] = P[k] + bR - aU;
        out[6 + k] = P[k] - aR - bU;
        out[9 + k] = P[k] - bR + aU;
    }
}

// The tint of particle p: colourScale times its colour (components of them), or colourScale alone.
static void tint(const ParticleCall &call, int p, int components, float *out)
{
    for (int k = 0; k < components; k++)
        out[k] = call.colours ? call.colourScale * call.colours[components * p + k] : call.colourScale;
}

static void setQuadColours(float *out, const float rgba[4])
{
    for (int c = 0; c < 4; c++)
        memcpy(out + 4 * c, rgba, sizeof(float) * 4);
}

// Coordinates of one cell: Q0 (u, v), Q1 (u + cw, v), Q2 (u + cw, v + rh), Q3 (u, v + rh).
static void setCellCoordinates(float *out, float u, float v, float cw, float rh)
{
    const float cell[8] = {u, v, u + cw, v, u + cw, v + rh, u, v + rh};
    memcpy(out, cell, sizeof cell);
}

static void enableCoordinateArray(int unit, const float *coordinates)
{
    vortgl::glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
    vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
}

// One indexed draw of n quads; with two coordinate sets unit 1 gets the second.
static void drawBatch(BatchTables *tables, const BatchArrays &arrays, int n)
{
    const GLuint *indices = identityIndices(tables, 4 * n);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    vortDisableArrays();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, arrays.vertices);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, arrays.colours);
    if (arrays.texcoords[1])
        enableCoordinateArray(1, arrays.texcoords[1]);
    enableCoordinateArray(0, arrays.texcoords[0]);
    glDrawElements(GL_QUADS, 4 * n, GL_UNSIGNED_INT, indices);
    glPopClientAttrib();
}

// a % b with C's sign rule, without a division for the usual |a| < b.
static inline int remainder(int a, int b)
{
    return (a < b && a > -b) ? a : a % b;
}

// ---- trimmed sprites: the part of a cell whose alpha can reach a fragment ----

// A rectangle of a cell in cell units (0..1 across), empty when a0 > a1.
struct CellArea {
    float a0, b0, a1, b1;
};

constexpr int TRIM_LEVELS = 16;

// Per mip level and cell, the texels of nonzero alpha at that level or any finer one, grown by the
// one texel a linear filter reaches: outside it every level the filter can use reads alpha 0.
static struct {
    unsigned texture = 0;
    int columns = 0, rows = 0, levels = 0;
    CellArea *areas = nullptr; // levels x rows x columns
} trim;

static const CellArea FULL_CELL = {0.0f, 0.0f, 1.0f, 1.0f};

static CellArea unite(CellArea x, CellArea y)
{
    if (x.a0 > x.a1)
        return y;
    if (y.a0 > y.a1)
        return x;
    return CellArea{std::min(x.a0, y.a0), std::min(x.b0, y.b0), std::max(x.a1, y.a1), std::max(x.b1, y.b1)};
}

// The lit part of cell (column, row) of a w x h alpha image, in cell units.
static CellArea litArea(const unsigned char *rgba, int w, int column, int row, int cw, int ch)
{
    int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
    for (int y = 0; y < ch; y++)
        for (int x = 0; x < cw; x++)
            if (rgba[4 * ((size_t)(row * ch + y) * w + column * cw + x) + 3]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return CellArea{1.0f, 1.0f, 0.0f, 0.0f};
    auto cell = [](int texel, int size) { return std::min(1.0f, std::max(0.0f, (float)texel / size)); };
    return CellArea{cell(x0 - 1, cw), cell(y0 - 1, ch), cell(x1 + 2, cw), cell(y1 + 2, ch)};
}

// Reads the sheet's mip levels back once (again after vortForgetSpriteTrim) and fills the table.
static void fillTrim(const SpriteSheet *sheet)
{
    const Texture *texture = sheet->texture;
    if (trim.texture == texture->name && trim.columns == sheet->columns && trim.rows == sheet->rows)
        return;
    int cells = sheet->columns * sheet->rows;
    free(trim.areas);
    trim.areas = (CellArea *)malloc(sizeof(CellArea) * TRIM_LEVELS * cells);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    int levels = 0;
    for (; levels < TRIM_LEVELS; levels++) {
        // The level's size as GL holds it; 0 past the last level.
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, levels, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, levels, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 || h <= 0)
            break;
        int cw = w / sheet->columns, ch = h / sheet->rows;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        glGetTexImage(GL_TEXTURE_2D, levels, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int c = 0; c < cells; c++) {
            CellArea *area = &trim.areas[levels * cells + c];
            // A cell of fewer than two texels a side is all filter footprint.
            *area = (cw < 2 || ch < 2) ? FULL_CELL
                                       : litArea(rgba.data(), w, c % sheet->columns, c / sheet->columns, cw, ch);
            if (levels > 0)
                *area = unite(*area, area[-cells]);
        }
    }
    // A sheet without a readable image trims nothing.
    for (int c = 0; levels == 0 && c < cells; c++)
        trim.areas[c] = FULL_CELL;
    trim.texture = texture->name;
    trim.columns = sheet->columns;
    trim.rows = sheet->rows;
    trim.levels = std::max(levels, 1);
}

void vortForgetSpriteTrim()
{
    trim.texture = 0;
}

// What a sprite of half-diagonal size at P covers of its cells, from the mip level its screen size
// lets the filter reach (one level of margin); the whole cell when that cannot be told.
static CellArea spriteArea(const ParticleCall &call, const SpriteView &view, int p, int cellIndex, int nextIndex)
{
    const float size = call.sizes ? call.sizeScale * call.sizes[p] : call.sizeScale;
    const float *P = call.positions + 3 * p;
    float depth = 0.0f;
    for (int k = 0; k < 3; k++)
        depth += (P[k] - view.eye[k]) * view.forward[k];
    float pixels = size * 1.41421356f * view.pixelsPerUnit / depth;
    int cells = trim.columns * trim.rows;
    bool inSheet = cellIndex >= 0 && cellIndex < cells && nextIndex >= 0 && nextIndex < cells;
    if (depth <= 0.0f || !(pixels > 0.0f) || !inSheet)
        return FULL_CELL;
    // Compared as a float first: a vanishing sprite asks for a level far past the last.
    float wanted = ceilf(log2f(view.cellTexels / pixels)) + 1.0f;
    int level = wanted >= trim.levels - 1 ? trim.levels - 1 : (wanted > 0.0f ? (int)wanted : 0);
    const CellArea *areas = trim.areas + level * cells;
    return unite(areas[cellIndex], areas[nextIndex]);
}

// Moves the four corners (12 floats) in to the part area of the quad, the quad's own corner order
// running (0, 0), (1, 0), (1, 1), (0, 1) in cell units.
static void trimCorners(float *corners, CellArea area)
{
    float q[12];
    memcpy(q, corners, sizeof q);
    const float at[4][2] = {{area.a0, area.b0}, {area.a1, area.b0}, {area.a1, area.b1}, {area.a0, area.b1}};
    for (int c = 0; c < 4; c++)
        for (int k = 0; k < 3; k++)
            corners[3 * c + k] = q[k] + at[c][0] * (q[3 + k] - q[k]) + at[c][1] * (q[9 + k] - q[k]);
}

// Sprite quads: two neighbouring columns of the particle's row, cross-faded by the vertex alpha;
// or the nearer of the two alone.
static void vortBuildSpriteBatch(const ParticleCall &call, const int *order, int n)
{
    void *mark = vortTempAlloc(0);
    fillTables(&spriteTables);
    BatchArrays arrays = allocateBatch(n, call.nearestCell ? 1 : 2);
    const int columns = call.sheet->columns;
    const int rows = call.sheet->rows;
    const float cw = 1.0f / columns;
    const float rh = 1.0f / rows;
    int kept = 0;
    for (int j = 0; j < n; j++) {
        int p = order[j];
        float f = columns * call.fades[p];
        int whole = (int)f;
        // f - trunc(f) is exactly fmod(f, 1); the remainders skip the division when in range.
        float w = f - (float)whole;
        int m = remainder(whole, columns);
        int next = m + 1 == columns ? 0 : m + 1;
        if (call.nearestCell) {
            m = next = w < 0.5f ? m : next;
            w = 0.0f;
        }
        int row = remainder(call.variants[p], rows);
        CellArea area = FULL_CELL;
        if (call.view) {
            area = spriteArea(call, *call.view, p, row * columns + m, row * columns + next);
            if (!(area.a0 < area.a1 && area.b0 < area.b1))
                continue;
        }
        float *corners = arrays.vertices + 12 * kept;
        quadCorners(call, spriteTables, p, corners);
        if (call.view)
            trimCorners(corners, area);
        float v = row * rh + area.b0 * rh, width = (area.a1 - area.a0) * cw, height = (area.b1 - area.b0) * rh;
        setCellCoordinates(arrays.texcoords[0] + 8 * kept, m * cw + area.a0 * cw, v, width, height);
        if (arrays.texcoords[1])
            setCellCoordinates(arrays.texcoords[1] + 8 * kept, next * cw + area.a0 * cw, v, width, height);
        float rgba[4];
        tint(call, p, 3, rgba);
        rgba[3] = 1.0f - w;
        setQuadColours(arrays.colours + 16 * kept, rgba);
        kept++;
    }
    drawBatch(&spriteTables, arrays, kept);
    vortTempFree(mark);
}

// Plain quads: the whole texture, tinted by the particle's RGBA.
static void vortBuildParticleBatch(const ParticleCall &call, const int *order, int n)
{
    void *mark = vortTempAlloc(0);
    fillTables(&plainTables);
    BatchArrays arrays = allocateBatch(n, 1);
    for (int j = 0; j < n; j++) {
        int p = order[j];
        quadCorners(call, plainTables, p, arrays.vertices + 12 * j);
        setCellCoordinates(arrays.texcoords[0] + 8 * j, 0.0f, 0.0f, 1.0f, 1.0f);
        float rgba[4];
        tint(call, p, 4, rgba);
        setQuadColours(arrays.colours + 16 * j, rgba);
    }
    drawBatch(&plainTables, arrays, n);
    vortTempFree(mark);
}

// ---- entry points ----

typedef void (*BatchBuilder)(const ParticleCall &call, const int *order, int n);

static void normalize(float *v)
{
    float length = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 3; k++)
        v[k] /= length;
}

// The camera's x and y axes in the space of the positions, from the current modelview.
static void cameraAxes(ParticleCall *call)
{
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int k = 0; k < 3; k++) {
        call->right[k] = m[4 * k];
        call->up[k] = m[4 * k + 1];
    }
    normalize(call->right);
    normalize(call->up);
}

// Whether the dot product of matrix rows a and b (four floats apart) is within rounding of
// expected.
static bool near(const float *a, const float *b, float expected)
{
    return fabsf(a[0] * b[0] + a[4] * b[4] + a[8] * b[8] - expected) < 1e-4f;
}

// The current matrices and viewport as a ScreenReach. Only a modelview whose turn is a pure
// rotation (camera axes of unit length, at right angles) and a projection that keeps the eye's x
// and y out of the depth divisor qualify: anything else is drawn in full.
static bool screenReach(ScreenReach *reach)
{
    float modelview[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_VIEWPORT, reach->viewport);
    const float *rows[3] = {modelview, modelview + 1, modelview + 2};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j <= i; j++)
            if (!near(rows[i], rows[j], i == j ? 1.0f : 0.0f))
                return false;
    if (projection[3] != 0.0f || projection[7] != 0.0f)
        return false;
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++)
                sum += projection[4 * k + r] * modelview[4 * c + k];
            reach->clip[4 * c + r] = sum;
        }
    reach->spreadX = fabsf(projection[0]) + fabsf(projection[4]);
    reach->spreadY = fabsf(projection[1]) + fabsf(projection[5]);
    return true;
}

// Writes a depth key per particle into the pair array (1 at the target's depth, positive in front
// of the eye); with normal culling also the unit eye-to-particle vectors into eyeDirections.
static void writeKeys(const ParticleCall &call, int count, const Camera *camera, float sign, float *eyeDirections)
{
    const float *eye = camera->eye;
    float k[3];
    for (int a = 0; a < 3; a++)
        k[a] = camera->target[a] - eye[a];
    float d2 = k[0] * k[0] + k[1] * k[1] + k[2] * k[2];
    for (int a = 0; a < 3; a++)
        k[a] /= d2;
    for (int i = 0; i < count; i++) {
        const float *P = call.positions + 3 * i;
        float rel[3] = {P[0] - eye[0], P[1] - eye[1], P[2] - eye[2]};
        vortSortPairs[i].key = sign * (rel[0] * k[0] + rel[1] * k[1] + rel[2] * k[2]);
        vortSortPairs[i].index = (uint32_t)i;
        if (eyeDirections) {
            normalize(rel);
            memcpy(eyeDirections + 3 * i, rel, sizeof rel);
        }
    }
}

// Whether a pixel centre lies within lo..hi (window pixels) and the viewport's span from start
// over length; a margin widens lo..hi for rounding.
static bool coversCentre(float lo, float hi, float start, float length)
{
    const float margin = 1.0f / 16.0f;
    float first = std::max(ceilf(lo - margin - 0.5f), start);
    float last = std::min(floorf(hi + margin - 0.5f), start + length - 1.0f);
    return first <= last;
}

// Whether particle p's quad can cover a pixel centre of the viewport. The quad lies in the eye's
// x-y plane within its size of the particle in each direction, so its window rectangle is the
// centre's plus the spread of that size at the particle's depth. A particle at or behind the eye
// is left to the clipper.
static bool reachesPixel(const ParticleCall &call, const ScreenReach &reach, int p)
{
    const float *P = call.positions + 3 * p;
    const float *m = reach.clip;
    float clip[4];
    for (int k = 0; k < 4; k++)
        clip[k] = m[k] * P[0] + m[4 + k] * P[1] + m[8 + k] * P[2] + m[12 + k];
    if (!(clip[3] > 0.0f))
        return true;
    const float size = fabsf(call.sizes ? call.sizeScale * call.sizes[p] : call.sizeScale);
    const float *v = reach.viewport;
    float x = v[0] + 0.5f * v[2] * (1.0f + clip[0] / clip[3]);
    float y = v[1] + 0.5f * v[3] * (1.0f + clip[1] / clip[3]);
    float spreadX = 0.5f * v[2] * reach.spreadX * size / clip[3];
    float spreadY = 0.5f * v[3] * reach.spreadY * size / clip[3];
    return coversCentre(x - spreadX, x + spreadX, v[0], v[2]) && coversCentre(y - spreadY, y + spreadY, v[1], v[3]);
}

// The draw order: the pair array walked from its last entry down, keeping the particles the
// flags let through and, on the fast path, that can reach a pixel. Returns how many were kept;
// *flagged counts those the flags alone let through.
static int drawOrder(const ParticleCall &call, int count, bool keepAll, const float *eyeDirections, int *order,
                     int *flagged)
{
    int n = 0;
    *flagged = 0;
    for (int j = count - 1; j >= 0; j--) {
        const SortPair &pair = vortSortPairs[j];
        bool keep;
        if (eyeDirections) {
            const float *d = eyeDirections + 3 * pair.index;
            const float *normal = call.normals + 3 * pair.index;
            keep = d[0] * normal[0] + d[1] * normal[1] + d[2] * normal[2] <= 0.25f && pair.key > 0.0f;
        } else {
            keep = keepAll || pair.key > 0.0f;
        }
        *flagged += keep;
        if (keep && (!call.reach || reachesPixel(call, *call.reach, (int)pair.index)))
            order[n++] = (int)pair.index;
    }
    return n;
}

// The shared road of both entry points; bind puts the texture on the units the builder expects.
static void drawParticleCall(ParticleCall &call, int count, const Camera *camera, unsigned renderFlags,
                             void (*bind)(Texture *texture, unsigned flags), BatchBuilder build,
                             BatchTables *tables)
{
    if (count > VORT_SORT_PAIRS) {
        // The keys alone would overrun the pair array: under the override nothing is drawn.
        vortFatal("dumbass");
        return;
    }
    count = count > 0 ? count : 0;
    void *mark = vortTempAlloc(0);
    bool reverse = call.flags & VORT_PARTICLE_REVERSE;
    bool sort = (call.flags & VORT_PARTICLE_SORT) || reverse;
    bool keepAll = (call.flags & VORT_PARTICLE_KEEPALL) || reverse;
    bool cull = (call.flags & VORT_PARTICLE_NORMALCULL) && call.normals;
    cameraAxes(&call);
    ScreenReach reach;
    if (vortFastDrawing && screenReach(&reach))
        call.reach = &reach;
    float *eyeDirections = cull ? (float *)vortTempAlloc(sizeof(float) * 3 * count) : nullptr;
    VortStage around = vortEnterStage(VORT_STAGE_SORT);
    writeKeys(call, count, camera, reverse ? -1.0f : 1.0f, eyeDirections);
    if (sort)
        vortRadixsort(count);
    int *order = (int *)vortTempAlloc(sizeof(int) * count);
    int flagged = 0;
    int n = drawOrder(call, count, keepAll, eyeDirections, order, &flagged);
    // The tables take their random angles from the shared generator when first filled: that happens
    // at the first call with particles to draw, whether or not they reach a pixel, so the
    // generator's sequence (the film grain's, the fire's) never depends on the viewport.
    if (flagged > 0)
        fillTables(tables);
    vortEnterStage(VORT_STAGE_BATCH);

    vortPushState();
    vortSetRenderState(renderFlags | VORT_NOCULL);
    glDisable(GL_LIGHTING);
    bind(call.texture, renderFlags);
    for (int off = 0; off < n; off += VORT_PARTICLE_BATCH)
        build(call, order + off, n - off < VORT_PARTICLE_BATCH ? n - off : VORT_PARTICLE_BATCH);
    vortPopState();
    vortEnterStage(around);
    vortTempFree(mark);
}

// The sheet's trim table and how the camera shows its cells in the current picture.
static SpriteView spriteView(const SpriteSheet *sheet, const Camera *camera)
{
    fillTrim(sheet);
    SpriteView view;
    float length = 0.0f;
    for (int k = 0; k < 3; k++) {
        view.eye[k] = camera->eye[k];
        view.forward[k] = camera->target[k] - camera->eye[k];
        length += view.forward[k] * view.forward[k];
    }
    for (float &axis : view.forward)
        axis /= sqrtf(length);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    view.pixelsPerUnit = 0.5f * viewport[3] / tanf(camera->fov * (float)M_PI / 360.0f);
    view.cellTexels = (float)std::max(sheet->texture->width / sheet->columns, sheet->texture->height / sheet->rows);
    return view;
}

// The road of both sprite entry points: cross-faded cells, or coarse (the nearest cell, each
// sprite as opaque as two layers of itself).
static void drawSprites(SpriteSheet *sheet, const float *positions, const float *normals, const float *rotations,
                        const float *sizes, const float *colours, int count, const Camera *camera,
                        const float *fades, const int *variants, float sizeScale, float colourScale, int flags,
                        unsigned renderFlags, bool coarse)
{
    if (!fades || !variants) {
        vortFatal("give me fadebuf and pnumbuf dipshit!");
        return;
    }
    // A sheet the override let through without its picture, or without cells, has nothing to show;
    // its loading has reported why.
    if (!sheet || !sheet->texture || sheet->columns <= 0 || sheet->rows <= 0)
        return;
    SpriteView view;
    bool trimmed = vortFastDrawing && sheet->texture && sheet->texture->name && sheet->columns > 0 && sheet->rows > 0;
    if (trimmed)
        view = spriteView(sheet, camera);
    ParticleCall call = {positions, normals, rotations, sizes, colours, {}, {}, sizeScale, colourScale, flags,
                         sheet->texture, sheet, fades, variants, coarse, trimmed ? &view : nullptr, nullptr};
    drawParticleCall(call, count, camera, renderFlags, coarse ? vortBindDoubledAlpha : vortBindFrameBlend,
                     vortBuildSpriteBatch, &spriteTables);
}

void vortDrawSpriteParticles(SpriteSheet *sheet, const float *positions, const float *normals,
                             const float *rotations, const float *sizes, const float *colours, int count,
                             const Camera *camera, const float *fades, const int *variants, float sizeScale,
                             float colourScale, int flags, unsigned renderFlags)
{
    drawSprites(sheet, positions, normals, rotations, sizes, colours, count, camera, fades, variants, sizeScale,
                colourScale, flags, renderFlags, false);
}

void vortDrawCoarseSprites(SpriteSheet *sheet, const float *positions, const float *normals, const float *rotations,
                           const float *sizes, const float *colours, int count, const Camera *camera,
                           const float *fades, const int *variants, float sizeScale, float colourScale, int flags,
                           unsigned renderFlags)
{
    drawSprites(sheet, positions, normals, rotations, sizes, colours, count, camera, fades, variants, sizeScale,
                colourScale, flags, renderFlags, true);
}

void vortDrawParticles(Texture *texture, const float *positions, const float *normals, const float *rotations,
                       const float *sizes, const float *colours, int count, const Camera *camera,
                       float sizeScale, float colourScale, int flags, unsigned renderFlags)
{
    ParticleCall call = {positions, normals, rotations, sizes, colours, {}, {}, sizeScale, colourScale,
                         flags, texture, nullptr, nullptr, nullptr, false, nullptr, nullptr};
    drawParticleCall(call, count, camera, renderFlags, vortBindTexture, vortBuildParticleBatch, &plainTables);
}
