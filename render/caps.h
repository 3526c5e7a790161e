// Capability check of the GL context, extension entry points, and the switch to the final window.
#pragma once

void vortCheckCaps();
void vortCheckFramebuffer();
