// GL context for the shader tests.
#include "tests/engine/shader/shader_support.h"

#include "render/caps.h"
#include "tests/support/gl_context.h"

void openShaderContext()
{
    static bool fetched = false;
    openTestContext();
    if (!fetched)
        vortInitGlsl();
    fetched = true;
}
