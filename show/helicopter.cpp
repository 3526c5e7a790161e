// The box helicopter: eight box groups computed per call from the table Q and double-precision
// jitter waves, each drawn with the box drawer, some under their own saved transform. Relies on
// the shared generator, the scratch arena and the box drawer.
#include "show/helicopter.h"

#include "app/scratch.h"
#include "particles/boxes.h"
#include "render/numeric.h"

#include <GL/gl.h>
#include <cmath>

namespace {

constexpr int TABLE_SIZE = 4096;
constexpr int BATCH = 128;
constexpr int LARGEST_GROUP = 256;

// Q: half-extents are read from it; filled from the shared generator on the first call, apart
// from the tank's table.
const float *helicopterTable()
{
    static float table[TABLE_SIZE];
    static int filled = 0;
    if (!filled) {
        for (float &q : table)
            q = vortFrand();
        filled = 1;
    }
    return table;
}

// The boxes of one group in the making; k is the index of the next box within the group.
struct BoxSet {
    float *centres;
    float *halves;
    int k;
    double t;
    const float *q;
};

// sin(f t + g k) for the set's next box.
float wave(const BoxSet &set, double f, double g)
{
    return (float)std::sin(f * set.t + g * set.k);
}

// base + scale * Q[offset + 3k] for the set's next box.
float tableHalf(const BoxSet &set, float base, float scale, int offset)
{
    return base + scale * set.q[offset + 3 * set.k];
}

void addBox(BoxSet &set, float cx, float cy, float cz, float hx, float hy, float hz)
{
    float *c = set.centres + 3 * set.k;
    float *h = set.halves + 3 * set.k;
    c[0] = cx;
    c[1] = cy;
    c[2] = cz;
    h[0] = hx;
    h[1] = hy;
    h[2] = hz;
    set.k++;
}

// Draws the group in batches of 128 and starts the next group at box 0.
void flush(BoxSet &set)
{
    for (int first = 0; first < set.k; first += BATCH) {
        int n = set.k - first < BATCH ? set.k - first : BATCH;
        vortDrawBoxes(set.centres + 3 * first, set.halves + 3 * first, n);
    }
    set.k = 0;
}

// 256 boxes tapering toward nose and tail beyond |z| = 1.5: x halves and y falls to -0.5 at the
// ends.
void fuselage(BoxSet &set)
{
    while (set.k < 256) {
        float z = 3.0f * wave(set, 1.8274, 1.2873);
        float taper = std::fabs(z) > 1.5f ? (std::fabs(z) - 1.5f) / 1.5f : 0.0f;
        float x = 0.35f * wave(set, 1.4281, 2.2481) * (1.0f - 0.5f * taper);
        float y = 0.75f * wave(set, 2.1842, 1.2419) * (1.0f - taper) - 0.5f * taper;
        addBox(set, x, y, z, tableHalf(set, 0.25f, 0.25f, 132), tableHalf(set, 0.25f, 0.25f, 833),
               tableHalf(set, 0.25f, 0.25f, 283));
    }
    flush(set);
}

// A swirling hub of boxes stacked 0.025 apart from base along the axis `stack`; the other two
// axes, in x, y, z order, take rho sin theta and rho cos theta.
void hub(BoxSet &set, int boxes, int stack, float base, float radius, float size)
{
    while (set.k < boxes) {
        double theta = 2.0 * M_PI * wave(set, 0.8743, 2.1824);
        float rho = radius * wave(set, 1.9271, 1.2873);
        float swirl[2] = {rho * (float)std::sin(theta), rho * (float)std::cos(theta)};
        float c[3];
        for (int axis = 0, other = 0; axis < 3; axis++)
            c[axis] = axis == stack ? base + 0.025f * (float)set.k : swirl[other++];
        addBox(set, c[0], c[1], c[2], tableHalf(set, size, size, 129), tableHalf(set, size, size, 825),
               tableHalf(set, size, size, 512));
    }
}

// Two crossed blades over a hub of 32 boxes, turned about y.
void mainRotor(BoxSet &set, float rotorAngle)
{
    glPushMatrix();
    glRotatef(rotorAngle, 0.0f, 1.0f, 0.0f);
    hub(set, 32, 1, 1.5f, 0.5f, 0.1f);
    addBox(set, 0.0f, 2.0f, 0.0f, 6.0f, 0.05f, 0.25f);
    addBox(set, 0.0f, 2.0f, 0.0f, 0.25f, 0.05f, 6.0f);
    flush(set);
    glPopMatrix();
}

// A flat plank across, 31 boxes low at the sides (left up to k 15) and 32 higher and further
// back (left up to k 47).
void sidePods(BoxSet &set)
{
    addBox(set, 0.0f, 0.0f, 0.0f, 3.5f, 0.075f, 0.35f);
    while (set.k < 32) {
        float side = set.k <= 15 ? -1.0f : 1.0f;
        addBox(set, side * (2.0f + wave(set, 3.2411, 2.2481)), 0.25f * wave(set, 1.9842, 1.2419) - 0.5f, 0.0f,
               tableHalf(set, 0.1f, 0.1f, 1292), tableHalf(set, 0.1f, 0.1f, 1833),
               tableHalf(set, 0.5f, 0.4f, 1834));
    }
    while (set.k < 64) {
        float side = set.k <= 47 ? -1.0f : 1.0f;
        addBox(set, side * (1.0f + 0.5f * wave(set, 3.2411, 2.2481)), 0.85f + 0.25f * wave(set, 1.9842, 1.2419),
               0.5f * wave(set, 2.7214, 1.8241) - 1.25f, tableHalf(set, 0.2f, 0.2f, 1292),
               tableHalf(set, 0.2f, 0.2f, 1833), tableHalf(set, 0.3f, 0.3f, 1834));
    }
    flush(set);
}

// 64 boxes from z -7 to -3, then the stabiliser plank at the end.
void tailBoom(BoxSet &set)
{
    while (set.k < 64) {
        addBox(set, 0.125f * wave(set, 1.9241, 3.2481), 0.125f * wave(set, 2.4218, 4.2419) - 0.35f,
               2.0f * wave(set, 2.0824, 2.3182) - 5.0f, tableHalf(set, 0.15f, 0.15f, 2148),
               tableHalf(set, 0.15f, 0.15f, 1222), tableHalf(set, 0.15f, 0.15f, 2414));
    }
    addBox(set, 0.0f, -0.25f, -7.0f, 1.5f, 0.075f, 0.25f);
    flush(set);
}

void tailFin(BoxSet &set)
{
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -7.5f);
    glRotatef(-30.0f, 1.0f, 0.0f, 0.0f);
    addBox(set, 0.0f, 0.75f, 0.0f, 0.075f, 1.5f, 0.45f);
    flush(set);
    glPopMatrix();
}

// Two crossed blades beside a hub of 16 boxes, turned about x.
void tailRotor(BoxSet &set, float rotorAngle)
{
    glPushMatrix();
    glTranslatef(0.0f, 1.5f, -7.75f);
    glRotatef(rotorAngle, 1.0f, 0.0f, 0.0f);
    hub(set, 16, 0, -0.125f, 0.125f, 0.05f);
    addBox(set, 0.25f, 0.0f, 0.0f, 0.0252f, 1.25f, 0.125f);
    addBox(set, 0.25f, 0.0f, 0.0f, 0.025f, 0.125f, 1.25f);
    flush(set);
    glPopMatrix();
}

// One skid leg with its foot; side -1 is the left skid, +1 the right.
void skid(BoxSet &set, float side)
{
    glPushMatrix();
    glTranslatef(0.0f, -1.5f, 0.5f);
    glRotatef(50.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(side * 15.0f, 0.0f, 0.0f, 1.0f);
    addBox(set, side * 0.65f, 0.0f, 0.0f, 0.125f, 1.0f, 0.125f);
    addBox(set, side * 0.65f, -0.6f, 0.0f, 0.15f, 0.3f, 0.3f);
    flush(set);
    glPopMatrix();
}

} // namespace

void vortDrawHelicopter(float t, float rotorAngle)
{
    void *mark = vortTempAlloc(0);
    BoxSet set;
    set.centres = (float *)vortTempAlloc(3 * sizeof(float) * LARGEST_GROUP);
    set.halves = (float *)vortTempAlloc(3 * sizeof(float) * LARGEST_GROUP);
    set.k = 0;
    set.t = t;
    set.q = helicopterTable();

    fuselage(set);
    mainRotor(set, rotorAngle);
    sidePods(set);
    tailBoom(set);
    tailFin(set);
    tailRotor(set, rotorAngle);
    skid(set, -1.0f);
    skid(set, 1.0f);

    vortTempFree(mark);
}
