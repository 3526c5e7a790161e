// Records every batch the box models hand to the box drawer, with the modelview matrix it is drawn
// under, and still draws it. The test program is linked with --wrap for the drawer, so only calls
// from other objects (the models, and the tests' own) pass through the recorder.
#pragma once

#include <vector>

struct RecordedBatch {
    std::vector<float> centres;
    std::vector<float> halves;
    int count;
    float modelview[16];
};

// Records while alive; batches() holds the calls in order.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    const std::vector<RecordedBatch> &batches() const;
};

// The point p of the batch's model space, in the space the recorder started under.
void batchToWorld(const RecordedBatch &batch, const float *p, float *out);
// The same for a direction (no translation).
void batchDirection(const RecordedBatch &batch, const float *d, float *out);
