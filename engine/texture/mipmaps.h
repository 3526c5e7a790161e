// Filtered mipmap chains for generated textures: a 16-tap windowed-sinc kernel applied
// separably in squared (linear-light) space. Relies on the scratch allocator for its planes.
#pragma once

// Uploads level 0 of a width x height RGBA image to the bound GL_TEXTURE_2D and every smaller
// level down to 1 x 1. The buffer is overwritten; on return it holds the last level.
void vortBuildMipmaps(int width, int height, unsigned char *pixels);
// One RGBA8 level of the bound GL_TEXTURE_2D from w x h RGBA bytes.
void vortUploadLevel(int level, int w, int h, const unsigned char *pixels);

// ---- Internal ----------------------------------------------------------------------------------
// The filter's own steps, declared for its tests.
// count bytes taken every step bytes from source, as floats byte / 255 (squared with square set).
void vortRowToLinear(float *out, const unsigned char *source, int step, int count, int square);
// The 16 normalised weights; the centre lies between taps 7 and 8.
void vortMipmapKernel(float weights[16]);
