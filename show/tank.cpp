// The box tank: six box groups computed per call from the table R, the track loop and the jitter
// waves, swelled by the bass and thrown by the blast, then drawn in batches of 128. Relies on the
// shared generator, the table sine, vortSpectrum, the scratch arena and the box drawer.
#include "show/tank.h"

#include "app/scratch.h"
#include "audio/music.h"
#include "particles/boxes.h"
#include "render/numeric.h"

#include <GL/gl.h>
#include <cmath>

namespace {

constexpr int TABLE_SIZE = 4096;
constexpr int BATCH = 128;
constexpr int LINKS = 256;
constexpr int LARGEST_GROUP = 512;
constexpr float TWO_PI = 2.0f * VORT_PI;
// The blast throws the boxes away from this point.
constexpr float BLAST_CENTRE[3] = {3.0f, 0.0f, 5.0f};
// Downward pull on a flying box: height falls by GRAVITY * s^2.
constexpr float GRAVITY = 15.0f;

// R: half-extents are read from it; filled from the shared generator on the first call.
const float *tankTable()
{
    static float table[TABLE_SIZE];
    static int filled = 0;
    if (!filled) {
        for (float &r : table)
            r = vortFrand();
        filled = 1;
    }
    return table;
}

// sin(f t + g i) from the table sine.
float jitter(float f, float g, float t, int i)
{
    return vortSinTable((f * t + g * (float)i) / TWO_PI);
}

// Link i's (y, z) on the track loop: a top run at y 0.5 from z -2 to 2, a half-circle of radius
// 0.5 at the front, the bottom run back at y -0.5 and a half-circle at the rear. The loop position
// wraps to 0..1 below zero too, so a negative time keeps every link on its loop.
void trackPath(float t, int i, float *y, float *z)
{
    float loop = t + (float)i / LINKS;
    loop -= std::floor(loop);
    float u = loop * (8.0f + TWO_PI);
    if (u < 4.0f) {
        *y = 0.5f;
        *z = u - 2.0f;
    } else if (u < 4.0f + VORT_PI) {
        float a = (u - 4.0f) / TWO_PI;
        *y = 0.5f * vortSinTable(a + 0.25f);
        *z = 2.0f + 0.5f * vortSinTable(a);
    } else if (u < 8.0f + VORT_PI) {
        *y = -0.5f;
        *z = 2.0f - (u - 4.0f - VORT_PI);
    } else {
        float a = (u - 8.0f - TWO_PI) / TWO_PI;
        *y = 0.5f * vortSinTable(a + 0.25f);
        *z = -2.0f + 0.5f * vortSinTable(a);
    }
}

void leftTrack(float t, int i, float *c)
{
    float y, z;
    trackPath(t, i, &y, &z);
    c[0] = -1.5f + 0.1f * jitter(4.281f, 1.2742f, t, i);
    c[1] = y + 0.5f + 0.1f * jitter(5.1724f, 2.1728f, t, i);
    c[2] = z + 0.1f * jitter(3.3721f, 1.8217f, t, i);
}

void rightTrack(float t, int i, float *c)
{
    float y, z;
    trackPath(t, i, &y, &z);
    c[0] = 1.5f + 0.1f * jitter(3.4271f, 2.1824f, t, i);
    c[1] = y + 0.5f + 0.1f * jitter(6.0291f, 1.7239f, t, i);
    c[2] = z + 0.1f * jitter(5.5128f, 4.2717f, t, i);
}

void hull(float t, int i, float *c)
{
    c[0] = 0.8f * jitter(1.2743f, 2.1824f, t, i);
    c[1] = 0.75f + 0.25f * jitter(3.0291f, 3.1927f, t, i);
    c[2] = 1.75f * jitter(3.9271f, 1.2873f, t, i);
}

void deck(float t, int i, float *c)
{
    c[0] = 1.25f * jitter(1.2743f, 2.1824f, t, i);
    c[1] = 1.45f;
    c[2] = 1.8f * jitter(3.9271f, 1.2873f, t, i);
}

// Front plate for odd boxes, rear plate for even ones.
void endPlates(float t, int i, float *c)
{
    c[0] = 0.4f * jitter(1.2743f, 2.1824f, t, i);
    c[1] = 0.9f + 0.1f * jitter(3.0291f, 3.1927f, t, i);
    c[2] = (i % 2 ? 2.1f : -2.1f) + 0.1f * jitter(3.9271f, 1.2873f, t, i);
}

// A swirl over a disc of radius up to 1; theta is a fraction of a turn.
void turret(float t, int i, float *c)
{
    float theta = jitter(0.8743f, 2.1824f, t, i);
    float rho = jitter(1.9271f, 1.2873f, t, i);
    c[0] = rho * vortSinTable(theta);
    c[1] = 1.75f + 0.2f * jitter(3.0291f, 3.1927f, t, i);
    c[2] = rho * vortSinTable(theta + 0.25f);
}

// One box group: its centres, and half-extents base + scale * R[rBase + 3i + axis].
struct TankGroup {
    int count;
    void (*centre)(float t, int i, float *c);
    float halfBase[3];
    float halfScale[3];
    int rBase;
};

constexpr TankGroup GROUPS[] = {
    {256, leftTrack, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, 0},
    {256, rightTrack, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, 128},
    {256, hull, {0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}, 256},
    {128, deck, {0.25f, 0.025f, 0.25f}, {0.25f, 0.1f, 0.25f}, 256},
    {128, endPlates, {0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}, 512},
    {512, turret, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, 256},
};
constexpr int TURRET_GROUP = 5;

// The bass swell, with the precise sine: 0.35 at its crest, 0 at its trough.
float swell(float t)
{
    double wave = 0.5 + 0.5 * std::sin(8.0 * M_PI * t + vortSpectrum[0]);
    return (float)(0.35 * wave * wave);
}

// Moves box i of its group along its blast path. The box leaves P with the velocity f * P (up
// and outward alike) and lands at height 0 after T; after landing it lies still. A box that
// starts at or below height 0 has landed already (T = 0), the limit of T as the height falls to
// 0, so the lower track run stays put instead of sinking through the ground.
void blast(float *p, int i, float blastTime)
{
    float d[3] = {p[0] - BLAST_CENTRE[0], p[1] - BLAST_CENTRE[1], p[2] - BLAST_CENTRE[2]};
    float r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    float f = (10.0f / r) * 3.0f * (float)i / 256.0f;
    float y = p[1];
    float landing = y > 0.0f ? f * y / 30.0f + std::sqrt(f * f * y * y / 900.0f + y / 15.0f) : 0.0f;
    float s = landing <= blastTime ? landing : blastTime;
    p[0] += f * s * p[0];
    p[2] += f * s * p[2];
    p[1] += f * s * p[1] - GRAVITY * s * s;
}

void drawGroup(const TankGroup &group, float t, float p, float blastTime, float *centres, float *halves)
{
    const float *table = tankTable();
    for (int i = 0; i < group.count; i++) {
        float *c = centres + 3 * i;
        float *h = halves + 3 * i;
        group.centre(t, i, c);
        for (int axis = 0; axis < 3; axis++)
            h[axis] = group.halfBase[axis] + group.halfScale[axis] * table[group.rBase + 3 * i + axis];
        float grow = 1.0f + p * vortClamp01(0.2f * (h[0] + h[1] + h[2]));
        for (int axis = 0; axis < 3; axis++)
            c[axis] *= grow;
        blast(c, i, blastTime);
    }
    for (int first = 0; first < group.count; first += BATCH) {
        int n = group.count - first < BATCH ? group.count - first : BATCH;
        vortDrawBoxes(centres + 3 * first, halves + 3 * first, n);
    }
}

// The gun: one box, neither swelled nor thrown, at the turret's current matrix.
void drawBarrel()
{
    static const float centre[3] = {0.0f, 1.8f, 2.0f};
    static const float half[3] = {0.1f, 0.1f, 2.0f};
    glTranslatef(0.0f, 0.0f, 1.0f);
    glRotatef(-15.0f, 1.0f, 0.0f, 0.0f);
    vortDrawBoxes(centre, half, 1);
}

} // namespace

void vortDrawTank(float t, float turretAngle, float blastTime)
{
    float p = swell(t);
    void *mark = vortTempAlloc(0);
    float *centres = (float *)vortTempAlloc(3 * sizeof(float) * LARGEST_GROUP);
    float *halves = (float *)vortTempAlloc(3 * sizeof(float) * LARGEST_GROUP);

    glPushMatrix();
    glTranslatef(0.0f, -0.1f, 0.0f);
    for (int g = 0; g < TURRET_GROUP; g++)
        drawGroup(GROUPS[g], t, p, blastTime, centres, halves);
    glPushMatrix();
    glRotatef(turretAngle, 0.0f, 1.0f, 0.0f);
    drawGroup(GROUPS[TURRET_GROUP], t, p, blastTime, centres, halves);
    if (!(blastTime > 0.0f))
        drawBarrel();
    glPopMatrix();
    glPopMatrix();

    vortTempFree(mark);
}
