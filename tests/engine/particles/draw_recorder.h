// Records the indexed draws the engine issues: this test program's own glDrawElements stands in
// front of the GL library's, copies what the enabled client arrays hold for the drawn indices and
// some of the state in force, then forwards the call.
#pragma once

#include <vector>

struct RecordedDraw {
    unsigned mode;
    int count;
    unsigned type;
    // Per drawn vertex; empty when the array was off. Arrays are read as tightly packed floats.
    std::vector<float> vertices;  // 3 per vertex
    std::vector<float> colours;   // 4 per vertex
    std::vector<float> texcoords[2];  // 2 per vertex, client units 0 and 1
    bool blend, depthMask, cullFace, lighting, alphaTest;
    unsigned texture[2];  // GL_TEXTURE_2D binding of units 0 and 1
};

// Starts recording into a fresh list while alive.
class DrawRecorder {
public:
    DrawRecorder();
    ~DrawRecorder();
    const std::vector<RecordedDraw> &draws() const;
    // Every quad of every draw, in draw order: 4 vertices each.
    int quadCount() const;
};
