// Shared by the shader tests: a GL context with the GLSL entry points, and the developer override
// for counting fatal messages that would otherwise end the test program.
#pragma once

#include <cstdlib>

// Opens the test context (its startup also runs the vertex-program set-up) and fetches the GLSL
// entry points.
void openShaderContext();

// Sets FUCK_VORT for its lifetime, so fatal messages return.
struct Override {
    Override() { setenv("FUCK_VORT", "1", 1); }
    ~Override() { unsetenv("FUCK_VORT"); }
};
