// Included before every source file of the Windows build. <windows.h> defines `near` and `far`
// as empty macros (remnants of 16-bit Windows), which would erase the camera's fields of those
// names; the header is read here once, and the two words become words again. NEAR and FAR stay
// what they always are on 64-bit Windows: nothing. Windows' <GL/gl.h> stops at OpenGL 1.1 where
// Mesa's brings <GL/glext.h> along; so does this header.
#pragma once

#include <windows.h>

#undef near
#undef far
#undef NEAR
#undef FAR
#define NEAR
#define FAR

#include <GL/gl.h>
#include <GL/glext.h>
