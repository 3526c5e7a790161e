// The capability check, the extension entry points and the switch to the final window. Entry
// points come from the window layer's GL loader; a missing one never stays callable as null (see
// skipMissing).
#include "render/caps.h"

#include "app/display.h"
#include "app/errors.h"
#include "app/window.h"

#include <cstring>

namespace vortgl {
// These four are filled by vortFetchEntryPoints, which vortCheckCaps runs; a call through one
// before that goes through null.
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLTEXIMAGE3DPROC glTexImage3D = nullptr;
// The twelve GLSL pointers from here on are filled by vortInitGlsl alone. vortCheckCaps does not
// call it, so it has to run separately before any shader work.
PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB = nullptr;
PFNGLSHADERSOURCEARBPROC glShaderSourceARB = nullptr;
PFNGLCOMPILESHADERARBPROC glCompileShaderARB = nullptr;
PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB = nullptr;
PFNGLATTACHOBJECTARBPROC glAttachObjectARB = nullptr;
PFNGLLINKPROGRAMARBPROC glLinkProgramARB = nullptr;
PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB = nullptr;
PFNGLUNIFORM1FARBPROC glUniform1fARB = nullptr;
PFNGLUNIFORM1IARBPROC glUniform1iARB = nullptr;
PFNGLGETOBJECTPARAMETERIVARBPROC glGetObjectParameterivARB = nullptr;
PFNGLGETINFOLOGARBPROC glGetInfoLogARB = nullptr;
PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB = nullptr;
} // namespace vortgl

int vortHasCubeMap = 0;

// Calls go through this pointer at fetch time, so a replacement loader must be set before
// vortFetchEntryPoints or vortInitGlsl runs to have any effect.
void *(*vortGetProcAddress)(const char *name) = vortWindowProcAddress;

// Compares whole tokens because one extension name can be the start of another. Looking for
// GL_ARB_shadow (13 characters) in "GL_ARB_shadow_ambient GL_ARB_shadow", the first token is 21
// long and is passed over, and the second matches; a plain substring search would have accepted
// the first.
int vortExtensionListHas(const char *extensions, const char *name)
{
    if (!extensions || !name || !*extensions)
        return 0;
    size_t length = strlen(name);
    for (const char *token = extensions; *token;) {
        size_t tokenLength = strcspn(token, " ");
        if (tokenLength == length && strncmp(token, name, length) == 0)
            return 1;
        // strcspn stops only at a space or at the terminator, so after this step token is on one
        // of the two. Stepping over a space but not over the terminator keeps the walk inside the
        // string and still moves it on when two spaces meet.
        token += tokenLength;
        if (*token == ' ')
            token++;
    }
    return 0;
}

static const char *contextExtensions()
{
    // glGetString gives null when no context is current; vortExtensionListHas answers 0 for that,
    // so every extension then counts as absent.
    return (const char *)glGetString(GL_EXTENSIONS);
}

int vortHasExtension(const char *name)
{
    return vortExtensionListHas(contextExtensions(), name);
}

static void requireExtension(const char *extensions, const char *name, const char *message)
{
    // vortFatal can return under the developer override, and the caller then simply goes on to its
    // next requirement.
    if (!vortExtensionListHas(extensions, name))
        vortFatal(message);
}

void vortCheckRequiredExtensions(const char *extensions, int textureUnits)
{
    requireExtension(extensions, "GL_ARB_multitexture",
                     "Your display adapter does not support the required extension GL_ARB_multitexture!");
    requireExtension(extensions, "GL_ARB_texture_env_combine",
                     "Your display adapter does not support the required extension  GL_ARB_texture_env_combine!");
    if (textureUnits < 4)
        vortFatalf("Your display adapter has only %i multitexturing units, and %i is needed", textureUnits, 4);
    // The flag is set only on success, so it still holds 0 if the fatal call returns and later
    // code can tell that cube maps are absent.
    if (vortExtensionListHas(extensions, "GL_ARB_texture_cube_map"))
        vortHasCubeMap = 1;
    else
        vortFatal("Required extension GL_ARB_texture_cube_map not supported, see you in another computer.");
    requireExtension(extensions, "GL_ARB_depth_texture", "Your display adapter does not support GL_ARB_depth_texture");
    requireExtension(extensions, "GL_ARB_shadow", "Your display adapter does not support GL_ARB_shadow");
}

// A stand-in that does nothing and returns zero, with the signature of entry point type F.
template <typename F> struct Skipped;
template <typename R, typename... A> struct Skipped<R(APIENTRY *)(A...)> {
    static R APIENTRY call(A...) { return R(); }
};

// Only changes anything when a fatal message returned under the developer override: the
// features behind a missing entry point are skipped by a stand-in instead of calling through null.
template <typename... F> static void skipMissing(F &...pointers)
{
    ((pointers = pointers ? pointers : &Skipped<F>::call), ...);
}

void vortFetchEntryPoints()
{
    vortFetchEntryPoint(vortgl::glTexImage3D, "glTexImage3D");
    if (!vortgl::glTexImage3D)
        vortFatal("wglGetProcAddress error on basic opengl 1.2 functions - what the fuck is wrong with your drivers? "
                  "I need 3d textures!");
    vortFetchEntryPoint(vortgl::glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
    vortFetchEntryPoint(vortgl::glActiveTextureARB, "glActiveTextureARB");
    vortFetchEntryPoint(vortgl::glClientActiveTextureARB, "glClientActiveTextureARB");
    if (!vortgl::glMultiTexCoord2fARB || !vortgl::glActiveTextureARB || !vortgl::glClientActiveTextureARB)
        vortFatal("wglGetProcAddress error on multitexture!");
    skipMissing(vortgl::glTexImage3D, vortgl::glMultiTexCoord2fARB, vortgl::glActiveTextureARB,
                vortgl::glClientActiveTextureARB);
}

void vortCheckMultisample(const char *extensions, int platformMultisample)
{
    // The two tests are independent, so both warnings can appear in one run. Neither failure is
    // fatal; the program carries on without multisampling.
    if (vortAntiAlias == 1 && !vortExtensionListHas(extensions, "GL_ARB_multisample")) {
        vortDisplay.antiAlias = 0;
        vortWarn("Your display adapter does not support GL_ARB_multisample, FSAA is disabled");
    }
    if (!platformMultisample) {
        vortDisplay.antiAlias = 0;
        vortWarn("Error fetching address for wglChoosePixelFormatARB");
    }
}

void vortCheckCaps()
{
    const char *extensions = contextExtensions();
    GLint units = 0;
    // A failed query leaves units at 0, which the check for four units then refuses.
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    vortCheckRequiredExtensions(extensions, units);
    vortFetchEntryPoints();
    // Must precede vortReopenWindow, since the window's format, its title and the failure message
    // all depend on whether antialiasing is still on.
    vortCheckMultisample(extensions, vortCanChooseMultisample());
    if (!vortReopenWindow(vortFullscreen, VORT_WINDOW_DEPTH_BITS, vortAntiAlias ? "VORT (FSAA)" : VORT_WINDOW_TITLE, 0, 0, vortWndProc,
                          vortAntiAlias))
        vortFatal(vortAntiAlias ? "Multisample init failed!" : "window init failed");
}

void vortCheckFramebuffer()
{
    GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    // Without alpha bits OpenGL reads destination alpha as 1, so blending by stored alpha, as
    // VORT_DSTALPHA names, would have nothing to work with.
    if (alpha == 0)
        vortFatal("Failed to initialize 32bpp mode (framebuffer alpha channel is required)");
}

void vortCheckScreenSize()
{
    GLint maxTexture = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // Screen textures and the screen itself have separate sizes and are held to separate limits.
    // With a 1024 texture limit, a screen texture 2048 wide is refused even where the viewport
    // limit would allow the mode. A size equal to its limit passes.
    bool texturesFit = vortScreenTexWidth <= maxTexture && vortScreenTexHeight <= maxTexture;
    if (!texturesFit || vortScreenWidth > maxViewport[0] || vortScreenHeight > maxViewport[1])
        vortFatalf("The display mode %ix%i is too large for your display adapter: it draws at most %ix%i "
                   "pixels and textures of %ix%i texels",
                   vortScreenWidth, vortScreenHeight, maxViewport[0], maxViewport[1], maxTexture, maxTexture);
}

void vortInitGlsl()
{
    vortFetchEntryPoint(vortgl::glCreateShaderObjectARB, "glCreateShaderObjectARB");
    vortFetchEntryPoint(vortgl::glShaderSourceARB, "glShaderSourceARB");
    vortFetchEntryPoint(vortgl::glCompileShaderARB, "glCompileShaderARB");
    vortFetchEntryPoint(vortgl::glCreateProgramObjectARB, "glCreateProgramObjectARB");
    vortFetchEntryPoint(vortgl::glAttachObjectARB, "glAttachObjectARB");
    vortFetchEntryPoint(vortgl::glLinkProgramARB, "glLinkProgramARB");
    vortFetchEntryPoint(vortgl::glUseProgramObjectARB, "glUseProgramObjectARB");
    vortFetchEntryPoint(vortgl::glUniform1fARB, "glUniform1fARB");
    vortFetchEntryPoint(vortgl::glUniform1iARB, "glUniform1iARB");
    vortFetchEntryPoint(vortgl::glGetObjectParameterivARB, "glGetObjectParameterivARB");
    vortFetchEntryPoint(vortgl::glGetInfoLogARB, "glGetInfoLogARB");
    vortFetchEntryPoint(vortgl::glGetUniformLocationARB, "glGetUniformLocationARB");
    // The link function is taken as the sign that GLSL is present. As with the texture entry
    // points, the test must run before skipMissing hides the null.
    if (!vortgl::glLinkProgramARB)
        vortFatal("Your hardware doesn't support GLSL");
    skipMissing(vortgl::glCreateShaderObjectARB, vortgl::glShaderSourceARB, vortgl::glCompileShaderARB,
                vortgl::glCreateProgramObjectARB, vortgl::glAttachObjectARB, vortgl::glLinkProgramARB,
                vortgl::glUseProgramObjectARB, vortgl::glUniform1fARB, vortgl::glUniform1iARB,
                vortgl::glGetObjectParameterivARB, vortgl::glGetInfoLogARB, vortgl::glGetUniformLocationARB);
}
