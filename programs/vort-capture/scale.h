// Scaling a frame down to a thumbnail by area averaging: every thumbnail pixel is the mean of the
// frame pixels its footprint covers, parts of pixels weighted by the part covered.
#pragma once

// Scales an RGBA picture of w x h to dw x dh (each no larger than the source), rows in the same
// order in both; src and dst rows are tightly packed.
void scaleDownArea(const unsigned char *src, int w, int h, unsigned char *dst, int dw, int dh);
