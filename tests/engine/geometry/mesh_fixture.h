// Shared set-up of the geometry tests: a GL context, a fixed orthographic view of the square
// -1.1..1.1 over a 256 x 256 viewport, and ways to see what a mesh's display list draws.
#pragma once

#include "geometry/mesh.h"
#include "tests/support/gl_context.h"

#include <gtest/gtest.h>

constexpr int VIEW_SIZE = 256;
constexpr float VIEW_HALF_EXTENT = 1.1f;

class MeshTest : public ::testing::Test {
protected:
    void SetUp() override { openTestContext(VIEW_SIZE, VIEW_SIZE); }
};

// The pixel column or row that shows view coordinate x or y.
int viewPixel(float coordinate);

// Clears colour and depth and loads the view; no lighting, no texturing.
void setView();

// The mesh drawn unlit with no culling; the pixel at (x, y).
Pixel drawUnlit(const Mesh *mesh, int x, int y);

// The mesh drawn with smooth shading, lit in white by one directional light from the front and
// lower left.
void drawLit(const Mesh *mesh);

// The texture coordinates of the first triangle the mesh's list draws, read back in feedback mode.
struct FeedbackTriangle {
    bool found;
    float s[3], t[3];
};
FeedbackTriangle feedbackOf(const Mesh *mesh);
