// The box drawer: a batch of axis-aligned boxes as lit quads in one draw call, built afresh in the
// scratch arena on every call. Relies on the scratch allocator and the mesh layer's array switch.
#pragma once

// Draws count boxes (1 to 128 per call in the show's models; 0 or less draws nothing), box k spanning
// centres[3k..3k+2] +- halfExtents[3k..3k+2], in the caller's colour, material, lighting and
// texture state, which it leaves as it found it. Each box is 24 vertices: the faces bottom, top,
// back, right, front and left, each wound counter-clockwise seen from outside.
void vortDrawBoxes(const float *centres, const float *halfExtents, int count);
