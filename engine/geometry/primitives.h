// The show's primitive shapes as meshes: a box, a unit sphere, an upper unit hemisphere and a
// flat grid in the xz plane. Each allocates its own arrays (kept by the mesh for the whole run)
// and builds through vortBuildMesh, so each reports one loading step.
#pragma once

#include "geometry/mesh.h"

// A cube of half-extent size: 24 vertices (four per face, none shared) and 12 triangles.
Mesh *vortMeshBox(float size, unsigned flags);

// The round shapes and the grid share one lattice: (rows + 1) x (columns + 1) vertices, vertex
// (i, k) at i * (columns + 1) + k, and two triangles per cell, cell by cell.
// Row 0 is the north pole, row stacks the south pole; column slices repeats column 0's positions.
Mesh *vortMeshSphere(int slices, int stacks, unsigned flags);
// Row 0 is the pole, row stacks the equator at y = 0.
Mesh *vortMeshHemisphere(int slices, int stacks, unsigned flags);
// Cells of sizeX by sizeZ in the plane y = 0, facing +y, one texture repeat per cell; centred
// for odd counts, half a cell short of centred on the positive side for even ones. The fourth
// argument is ignored.
Mesh *vortMeshGrid(int columns, int rows, float sizeX, float reserved, float sizeZ, unsigned flags);
