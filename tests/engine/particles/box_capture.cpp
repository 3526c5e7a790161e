// The recorder behind the linker's --wrap of vortDrawBoxes: __wrap_ receives every call the models
// make and __real_ is the drawer itself.
#include "tests/engine/particles/box_capture.h"

#include <GL/gl.h>

// The drawer's link names under --wrap (its C++ name, mangled).
void realDrawBoxes(const float *centres, const float *halfExtents, int count) asm(
    "__real__Z13vortDrawBoxesPKfS0_i");
void recordDrawBoxes(const float *centres, const float *halfExtents, int count) asm(
    "__wrap__Z13vortDrawBoxesPKfS0_i");

static std::vector<RecordedBatch> *recording = nullptr;

void recordDrawBoxes(const float *centres, const float *halfExtents, int count)
{
    if (recording) {
        RecordedBatch batch;
        batch.centres.assign(centres, centres + 3 * count);
        batch.halves.assign(halfExtents, halfExtents + 3 * count);
        batch.count = count;
        glGetFloatv(GL_MODELVIEW_MATRIX, batch.modelview);
        recording->push_back(batch);
    }
    realDrawBoxes(centres, halfExtents, count);
}

BoxRecorder::BoxRecorder()
{
    recording = new std::vector<RecordedBatch>;
}

BoxRecorder::~BoxRecorder()
{
    delete recording;
    recording = nullptr;
}

const std::vector<RecordedBatch> &BoxRecorder::batches() const
{
    return *recording;
}

static void transform(const float *m, const float *p, float w, float *out)
{
    for (int row = 0; row < 3; row++)
        out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row] * w;
}

void batchToWorld(const RecordedBatch &batch, const float *p, float *out)
{
    transform(batch.modelview, p, 1.0f, out);
}

void batchDirection(const RecordedBatch &batch, const float *d, float *out)
{
    transform(batch.modelview, d, 0.0f, out);
}
