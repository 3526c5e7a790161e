// The recording glDrawElements. Only the engine's client-array draws go through here: they are
// linked against this definition ahead of the GL library.
#include "tests/engine/particles/draw_recorder.h"

#include "render/caps.h"

#include <cstdint>
#include <dlfcn.h>

// Null while no recorder is alive, which is how glDrawElements knows to forward without copying.
// There is one list for the whole program, so the lifetimes of two recorders must not overlap.
static std::vector<RecordedDraw> *recording = nullptr;

DrawRecorder::DrawRecorder()
{
    recording = new std::vector<RecordedDraw>();
}

DrawRecorder::~DrawRecorder()
{
    delete recording;
    recording = nullptr;
}

// The reference stays good only while the recorder lives, and the list behind it grows with each
// further recorded draw.
const std::vector<RecordedDraw> &DrawRecorder::draws() const
{
    return *recording;
}

int DrawRecorder::quadCount() const
{
    // Four indices make one quad, so a draw of 4096 indices counts as 1024. The count means
    // nothing for draws that are not made of quads.
    int quads = 0;
    for (const RecordedDraw &draw : *recording)
        quads += draw.count / 4;
    return quads;
}

static unsigned indexAt(GLenum type, const void *indices, int k)
{
    if (type == GL_UNSIGNED_INT)
        return ((const uint32_t *)indices)[k];
    if (type == GL_UNSIGNED_SHORT)
        return ((const uint16_t *)indices)[k];
    // Whatever is neither 32 nor 16 bits wide is read as bytes.
    return ((const uint8_t *)indices)[k];
}

// The floats of one enabled array for the drawn indices.
static std::vector<float> gather(GLenum enabled, GLenum pointer, int size, GLenum type, const void *indices, int count)
{
    std::vector<float> out;
    if (!glIsEnabled(enabled))
        return out;
    // The pointer is dereferenced here, so the array has to lie in client memory and not in a
    // buffer object.
    void *base = nullptr;
    glGetPointerv(pointer, &base);
    for (int k = 0; k < count; k++) {
        // Index 5 of a three-float array starts at float 15; the array's stride is never asked
        // for.
        const float *element = (const float *)base + size * indexAt(type, indices, k);
        out.insert(out.end(), element, element + size);
    }
    return out;
}

static bool enabled(GLenum cap)
{
    return glIsEnabled(cap) == GL_TRUE;
}

static void record(GLenum mode, GLsizei count, GLenum type, const void *indices)
{
    RecordedDraw draw = {};
    draw.mode = mode;
    draw.count = count;
    draw.type = type;
    draw.vertices = gather(GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_POINTER, 3, type, indices, count);
    draw.colours = gather(GL_COLOR_ARRAY, GL_COLOR_ARRAY_POINTER, 4, type, indices, count);
    // The loop below moves both unit selectors, so they are saved first and put back before the
    // draw is forwarded.
    GLint clientUnit = 0, activeUnit = 0;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    auto clientActive = vortgl::glClientActiveTextureARB;
    auto active = vortgl::glActiveTextureARB;
    for (int unit = 0; unit < 2; unit++) {
        // The coordinate array belongs to the client unit and the texture binding to the active
        // unit, so each unit needs both selectors moved.
        clientActive(GL_TEXTURE0 + unit);
        draw.texcoords[unit] =
            gather(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_POINTER, 2, type, indices, count);
        active(GL_TEXTURE0 + unit);
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        draw.texture[unit] = (unsigned)name;
    }
    clientActive(clientUnit);
    active(activeUnit);
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    draw.depthMask = depthMask == GL_TRUE;
    draw.blend = enabled(GL_BLEND);
    draw.cullFace = enabled(GL_CULL_FACE);
    draw.lighting = enabled(GL_LIGHTING);
    draw.alphaTest = enabled(GL_ALPHA_TEST);
    recording->push_back(draw);
}

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void *indices)
{
    typedef void (*DrawElements)(GLenum, GLsizei, GLenum, const void *);
    // RTLD_NEXT finds the definition that follows this one in the search order, the GL library's;
    // the lookup is made once.
    static DrawElements forward = (DrawElements)dlsym(RTLD_NEXT, "glDrawElements");
    // The mode is nonzero while a display list is being compiled. Such draws are forwarded but not
    // recorded.
    GLint listMode = 0;
    glGetIntegerv(GL_LIST_MODE, &listMode);
    if (recording && listMode == 0)
        record(mode, count, type, indices);
    forward(mode, count, type, indices);
}
