// Where drawing lands, by which path, and into which viewports: the render record. The picture
// is the letterboxed window picture or a texture. Every target is at first the lower-left corner
// of the back buffer, copied out when done; a texture given a framebuffer here is drawn into
// directly instead, and its copy becomes a no-op (or a multisample resolve). Relies on the
// capability check's entry-point fetch, the Texture record and the display state.
#pragma once
#include <GL/gl.h>

struct Texture;

// The render record. Everything reads it; only the setters below write it, so the bound
// framebuffer, the viewports and the path can never disagree.
struct VortRenderRecord {
    // Null for the letterboxed window picture, else the render texture whose used area is the
    // viewport.
    Texture *target;
    // 1 when frames are drawn by the fast path (render targets drawn into through framebuffer
    // objects, no clears they do not need, trimmed fire sprites), 0 for the reference path that
    // copies every target from the back buffer.
    int fastDrawing;
    // While 1, every viewport is one pixel in its target's corner: a frame whose picture nobody
    // looks at (vort-capture's warm-up before a moment) still takes every decision, steps the fire
    // and smoke and decodes the clips, while the rasteriser fills almost nothing.
    int tinyViewports;
};
extern const VortRenderRecord &vortRender;
// The record's fields under the names the engine reads them by.
extern Texture *const &vortRenderTarget;
extern const int &vortFastDrawing;
extern const int &vortTinyViewports;

// A viewport rectangle in window pixels.
struct VortRect {
    int x, y, width, height;
};

// The picture rectangle: the render target's used area, or the letterboxed band of the window.
VortRect vortPictureRect();
// glViewport to vortPictureRect(), or to its one-pixel corner while vortTinyViewports is set.
void vortSetViewport();

// Chooses the drawing path once the final window's context is current: the fast one unless the
// reference is asked for or the context cannot draw into textures.
void vortChooseDrawing(int reference);
// Sets the drawing path: 1 the fast one, 0 the reference (the fallback when a render target of
// the frame cannot be made complete, and the tests' choice), and binds what the current target
// draws into on that path.
void vortSetDrawingPath(int fast);
// Sets or clears the one-pixel viewports.
void vortSetTinyViewports(int tiny);

// The most textures that can have framebuffers: the frame, a glow chain and the shadow map.
constexpr int VORT_MAX_RENDER_TARGETS = 24;

// Makes texture the render target (null: the window picture). Viewports follow vortRenderTarget;
// drawing goes into the texture's framebuffer when it has one, else into the back buffer.
void vortSetRenderTarget(Texture *texture);

// Gives texture a framebuffer that drawing goes into while it is the target on the fast path. With depth, a depth
// and stencil buffer that stands for the window's: it is cleared whenever the window's depth is
// (the copying path draws every target into the one back buffer). samples > 1 draws multisampled
// and resolves into the texture when it is grabbed. Returns 1 when the framebuffer is complete.
int vortMakeRenderTarget(Texture *texture, int depth, int samples);

// Gives record (whose size is the depth texture's) a depth-only framebuffer drawing into the GL
// depth texture depthName, drawn into on either path while record is the target. The texture is
// made anew in the window's depth format, so its values and polygon offsets are those a copy from
// the window gives. Returns 1 when complete.
int vortMakeDepthTarget(Texture *record, unsigned depthName);

// 1 when texture is the current target and drawn into directly, so its picture is already in
// it: a multisampled target is resolved into the texture first.
int vortResolveTarget(Texture *texture);

// 1 when drawing goes straight into the current target's texture rather than the back buffer.
int vortDrawsDirectly();

// Copies the lower-left width x height of a multisampled window into texture (resolving the
// samples); 0 when the window is not multisampled and a plain copy does.
int vortCopyResolved(Texture *texture, int width, int height);

// Samples per pixel of the window's framebuffer (0 without multisampling).
int vortWindowSamples();

// The sized depth format of the window's depth buffer (with stencil when it has one): depth drawn
// into a texture's framebuffer in this format gives the window's depth values and polygon offsets.
unsigned vortWindowDepthFormat();

// Clears mask of the current target: the whole back buffer, or only the used area of a texture
// drawn into directly (its texels beyond that area keep what the copying path leaves there).
void vortClearTarget(GLbitfield mask);

// Whether the context can draw into textures: framebuffer objects with multisampling and blits.
// Fetches their entry points, which only this module calls (1/0).
int vortFetchFramebufferEntryPoints();
