// Render targets: the render record, the table of textures that have framebuffers, the binding
// that follows the record's target, the viewports derived from it, and the clears and resolves
// that keep a texture drawn into directly equal to one copied from the back buffer.
#include "render/render_target.h"

#include "app/display.h"
#include "app/frame_stages.h"
#include "render/caps.h"
#include "render/texture.h"

namespace {

VortRenderRecord record = {nullptr, 0, 0};

struct RenderTarget {
    const Texture *texture;
    GLuint framebuffer; // drawn into: the texture itself, or multisampled buffers
    GLuint resolve;     // the texture attached, when framebuffer is multisampled or absent
    bool depth;         // has a depth buffer standing for the window's
    bool always;        // drawn into on either path; else only on the fast one
    unsigned clears;    // the window depth clears it has seen
};

RenderTarget targets[VORT_MAX_RENDER_TARGETS];
int targetCount = 0;
RenderTarget *current = nullptr;
// Depth clears of the back buffer (or of any target standing for it) so far.
unsigned depthClears = 0;

// The framebuffer entry points, fetched by vortFetchFramebufferEntryPoints for the fast drawing
// path and called only here; null when the context lacks them.
struct {
    PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC glRenderbufferStorageMultisample;
    PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer;
} fbo = {};

RenderTarget *find(const Texture *texture)
{
    for (int i = 0; i < targetCount; i++)
        if (targets[i].texture == texture)
            return &targets[i];
    return nullptr;
}

RenderTarget *add(const Texture *texture)
{
    if (!fbo.glGenFramebuffers)
        return nullptr;
    RenderTarget *target = find(texture);
    if (target || targetCount == VORT_MAX_RENDER_TARGETS)
        return target;
    target = &targets[targetCount++];
    // A new depth buffer holds nothing yet: it counts as behind by one clear.
    *target = RenderTarget{texture, 0, 0, false, false, depthClears - 1};
    return target;
}

GLuint framebufferWith(GLenum attachment, GLuint texture)
{
    GLuint framebuffer = 0;
    fbo.glGenFramebuffers(1, &framebuffer);
    fbo.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fbo.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    return framebuffer;
}

GLuint renderbuffer(GLenum format, int samples, int width, int height, GLenum attachment)
{
    GLuint buffer = 0;
    fbo.glGenRenderbuffers(1, &buffer);
    fbo.glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    fbo.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    fbo.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

int complete()
{
    return fbo.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

GLuint boundFramebuffer()
{
    return current ? current->framebuffer : 0;
}

// Clears mask of the current target, a texture only within its used area.
void clearCurrent(GLbitfield mask)
{
    if (!current) {
        glClear(mask);
        return;
    }
    VortRect area = vortPictureRect();
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    glClear(mask);
    glPopAttrib();
}

} // namespace

const VortRenderRecord &vortRender = record;
Texture *const &vortRenderTarget = record.target;
const int &vortFastDrawing = record.fastDrawing;
const int &vortTinyViewports = record.tinyViewports;

VortRect vortPictureRect()
{
    if (record.target)
        return VortRect{0, 0, (int)(record.target->width * record.target->sScale),
                        (int)(record.target->height * record.target->tScale)};
    return VortRect{0, (int)(vortScreenHeight * (1.0f - vortLetterbox) * 0.5f), vortScreenWidth,
                    (int)(vortLetterbox * vortScreenHeight)};
}

void vortSetViewport()
{
    VortRect rect = vortPictureRect();
    if (record.tinyViewports)
        rect.width = rect.height = 1;
    glViewport(rect.x, rect.y, rect.width, rect.height);
}

void vortSetTinyViewports(int tiny)
{
    record.tinyViewports = tiny;
}

void vortSetDrawingPath(int fast)
{
    record.fastDrawing = fast;
    vortSetRenderTarget(record.target);
}

void vortChooseDrawing(int reference)
{
    int capable = vortFetchFramebufferEntryPoints();
    vortSetDrawingPath(capable && !reference);
}

// All or nothing: a path that draws into textures can also resolve multisampled ones.
template <typename... F> static bool allFetched(const F &...pointers)
{
    return (... && (pointers != nullptr));
}

int vortFetchFramebufferEntryPoints()
{
    if (!vortHasExtension("GL_ARB_framebuffer_object"))
        return 0;
    vortFetchEntryPoint(fbo.glGenFramebuffers, "glGenFramebuffers");
    vortFetchEntryPoint(fbo.glBindFramebuffer, "glBindFramebuffer");
    vortFetchEntryPoint(fbo.glFramebufferTexture2D, "glFramebufferTexture2D");
    vortFetchEntryPoint(fbo.glFramebufferRenderbuffer, "glFramebufferRenderbuffer");
    vortFetchEntryPoint(fbo.glCheckFramebufferStatus, "glCheckFramebufferStatus");
    vortFetchEntryPoint(fbo.glGenRenderbuffers, "glGenRenderbuffers");
    vortFetchEntryPoint(fbo.glBindRenderbuffer, "glBindRenderbuffer");
    vortFetchEntryPoint(fbo.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
    vortFetchEntryPoint(fbo.glBlitFramebuffer, "glBlitFramebuffer");
    return allFetched(fbo.glGenFramebuffers, fbo.glBindFramebuffer, fbo.glFramebufferTexture2D,
                      fbo.glFramebufferRenderbuffer, fbo.glCheckFramebufferStatus,
                      fbo.glGenRenderbuffers, fbo.glBindRenderbuffer,
                      fbo.glRenderbufferStorageMultisample, fbo.glBlitFramebuffer);
}

void vortSetRenderTarget(Texture *texture)
{
    record.target = texture;
    RenderTarget *next = texture ? find(texture) : nullptr;
    if (next && (!next->framebuffer || !(record.fastDrawing || next->always)))
        next = nullptr;
    if (next == current)
        return;
    current = next;
    VortStageScope stage(VORT_STAGE_SWITCHES);
    fbo.glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer());
    if (current && current->depth && current->clears != depthClears) {
        clearCurrent(GL_DEPTH_BUFFER_BIT);
        current->clears = depthClears;
    }
}

int vortMakeRenderTarget(Texture *texture, int depth, int samples)
{
    RenderTarget *target = add(texture);
    if (!target)
        return 0;
    GLint format = GL_RGBA8;
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    bool multisampled = samples > 1;
    GLenum depthFormat = vortWindowDepthFormat();
    target->depth = depth;
    if (multisampled) {
        target->resolve = framebufferWith(GL_COLOR_ATTACHMENT0, texture->name);
        fbo.glGenFramebuffers(1, &target->framebuffer);
        fbo.glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        renderbuffer(format, samples, texture->width, texture->height, GL_COLOR_ATTACHMENT0);
    } else {
        target->framebuffer = framebufferWith(GL_COLOR_ATTACHMENT0, texture->name);
    }
    if (depth)
        renderbuffer(depthFormat, multisampled ? samples : 0, texture->width, texture->height,
                     depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT);
    int ok = complete();
    fbo.glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer());
    if (!ok)
        target->framebuffer = 0;
    return ok;
}

int vortMakeDepthTarget(Texture *record, unsigned depthName)
{
    RenderTarget *target = add(record);
    if (!target)
        return 0;
    GLenum format = vortWindowDepthFormat();
    if (format == GL_DEPTH24_STENCIL8)
        format = GL_DEPTH_COMPONENT24;
    target->depth = true;
    target->always = true;
    glBindTexture(GL_TEXTURE_2D, depthName);
    glTexImage2D(GL_TEXTURE_2D, 0, format, record->width, record->height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
                 nullptr);
    target->framebuffer = framebufferWith(GL_DEPTH_ATTACHMENT, depthName);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    int ok = complete();
    fbo.glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer());
    if (!ok)
        target->framebuffer = 0;
    return ok;
}

// Blits the lower-left width x height of the bound framebuffer into the resolve framebuffer, and
// draws on where it drew before.
static void resolveInto(GLuint resolve, int width, int height)
{
    fbo.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve);
    fbo.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    fbo.glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer());
}

int vortResolveTarget(Texture *texture)
{
    if (!current || current->texture != texture)
        return 0;
    if (current->resolve) {
        VortRect area = vortPictureRect();
        resolveInto(current->resolve, area.width, area.height);
    }
    return 1;
}

// One integer state of the window's framebuffer.
static GLint windowValue(GLenum name)
{
    if (!fbo.glBindFramebuffer)
        return 0;
    fbo.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint value = 0;
    glGetIntegerv(name, &value);
    fbo.glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer());
    return value;
}

int vortDrawsDirectly()
{
    return current != nullptr;
}

int vortWindowSamples()
{
    // The window's format is fixed once it is made; every grab asks, so ask GL once.
    static GLint samples = -1;
    if (samples < 0 && fbo.glBindFramebuffer)
        samples = windowValue(GL_SAMPLES);
    return samples > 0 ? samples : 0;
}

unsigned vortWindowDepthFormat()
{
    if (windowValue(GL_STENCIL_BITS) > 0)
        return GL_DEPTH24_STENCIL8;
    GLint bits = windowValue(GL_DEPTH_BITS);
    return bits <= 16 ? GL_DEPTH_COMPONENT16 : bits <= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT32;
}

int vortCopyResolved(Texture *texture, int width, int height)
{
    if (current || vortWindowSamples() <= 1)
        return 0;
    RenderTarget *target = add(texture);
    if (!target)
        return 0;
    if (!target->resolve) {
        target->resolve = framebufferWith(GL_COLOR_ATTACHMENT0, texture->name);
        fbo.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    resolveInto(target->resolve, width, height);
    return 1;
}

void vortClearTarget(GLbitfield mask)
{
    if (mask & GL_DEPTH_BUFFER_BIT) {
        depthClears++;
        if (current)
            current->clears = depthClears;
    }
    clearCurrent(mask);
}
