// Capability check of the GL context, the extension entry points every subsystem calls through,
// and the switch to the final window. Relies on the window layer and the error helpers.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The fetched entry points, null until fetched. Mesa's headers declare functions under some of
// these names, so ours live in their own namespace: call them as vortgl::glActiveTextureARB(...).
namespace vortgl {
extern PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB;
extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB;
extern PFNGLTEXIMAGE3DPROC glTexImage3D;

// Fetched by vortInitGlsl. None of the sixteen is null once fetched: a missing one that the
// developer override let through is replaced by a stand-in that does nothing and returns 0.
extern PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB;
extern PFNGLSHADERSOURCEARBPROC glShaderSourceARB;
extern PFNGLCOMPILESHADERARBPROC glCompileShaderARB;
extern PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB;
extern PFNGLATTACHOBJECTARBPROC glAttachObjectARB;
extern PFNGLLINKPROGRAMARBPROC glLinkProgramARB;
extern PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB;
extern PFNGLUNIFORM1FARBPROC glUniform1fARB;
extern PFNGLUNIFORM1IARBPROC glUniform1iARB;
extern PFNGLGETOBJECTPARAMETERIVARBPROC glGetObjectParameterivARB;
extern PFNGLGETINFOLOGARBPROC glGetInfoLogARB;
extern PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB;
} // namespace vortgl

// 1 once GL_ARB_texture_cube_map has been found.
extern int vortHasCubeMap;

// The loader every entry point is fetched through; the window layer's unless a test replaces it.
extern void *(*vortGetProcAddress)(const char *name);
// Fetches one entry point through vortGetProcAddress into pointer (null when the context lacks it).
template <typename F> void vortFetchEntryPoint(F &pointer, const char *name)
{
    pointer = reinterpret_cast<F>(vortGetProcAddress(name));
}

// Whether name is exactly one of the space-separated tokens of extensions (1/0). Null or empty
// input is no; the walk never reads past the terminator.
int vortExtensionListHas(const char *extensions, const char *name);
// The same test against the current context's extension string.
int vortHasExtension(const char *name);

// The whole check with the probe context current: extensions, entry points, multisampling, and
// the final window, whose context is current afterwards.
void vortCheckCaps();
// Requires an alpha channel in the current framebuffer.
void vortCheckFramebuffer();
// Refuses a display mode whose screen-sized render textures or viewports are larger than the
// current context allows. Run with the probe context, before the final window and any drawing.
void vortCheckScreenSize();
// Fetches the GLSL entry points; GLSL is required.
void vortInitGlsl();

// ---- Internal ----------------------------------------------------------------------------------
// The check's own steps, declared for its tests.
// The required extensions and unit count, each refused with its own fatal message, in order;
// sets vortHasCubeMap.
void vortCheckRequiredExtensions(const char *extensions, int textureUnits);
// Fetches the texture entry points, each group refused with its fatal message when missing.
void vortFetchEntryPoints();
// Turns vortAntiAlias off, each time with its warning, when the switch is on and the extensions
// lack multisampling, or when the platform cannot choose a multisampled format.
void vortCheckMultisample(const char *extensions, int platformMultisample);
