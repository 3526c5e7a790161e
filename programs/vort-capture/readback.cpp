// Frame readback for vort-capture: GL_ARB_pixel_buffer_object's pack buffers, fetched through the
// engine's GL loader like every other entry point.
#include "programs/vort-capture/readback.h"

#include "render/caps.h"

namespace {
// Passes drawn frames from the back buffer to a receiver, by way of two pack buffers used in turn
// or, without them, straight through memory. startReadback picks the way and must run with the GL
// context current, before the first frame. With buffers, frame A goes into buffer 0 and nothing is
// handed over; frame B goes into buffer 1 and A is handed over. finishReadback is therefore needed
// at the end, or B would never reach the receiver.
PFNGLGENBUFFERSARBPROC genBuffers = nullptr;
PFNGLBINDBUFFERARBPROC bindBuffer = nullptr;
PFNGLBUFFERDATAARBPROC bufferData = nullptr;
PFNGLMAPBUFFERARBPROC mapBuffer = nullptr;
PFNGLUNMAPBUFFERARBPROC unmapBuffer = nullptr;
}

template <typename F> static bool fetch(F &pointer, const char *name)
{
    pointer = reinterpret_cast<F>(vortGetProcAddress(name));
    return pointer != nullptr;
}

static bool fetchBufferEntryPoints()
{
    // Each step runs only if those before it succeeded, so one missing entry point is enough to
    // choose the unbuffered way.
    bool all = vortHasExtension("GL_ARB_pixel_buffer_object");
    all = all && fetch(genBuffers, "glGenBuffersARB") && fetch(bindBuffer, "glBindBufferARB");
    all = all && fetch(bufferData, "glBufferDataARB") && fetch(mapBuffer, "glMapBufferARB");
    return all && fetch(unmapBuffer, "glUnmapBufferARB");
}

static size_t frameBytes(const Readback *readback)
{
    // The cast comes first so that the whole product is worked out in size_t rather than int.
    return (size_t)readback->width * readback->height * 4;
}

void startReadback(Readback *readback, int width, int height, FrameReceiver receiver)
{
    readback->width = width;
    readback->height = height;
    readback->receiver = std::move(receiver);
    readback->buffered = fetchBufferEntryPoints();
    if (!readback->buffered) {
        readback->pixels.resize(frameBytes(readback));
        return;
    }
    genBuffers(2, readback->buffers);
    for (unsigned buffer : readback->buffers) {
        bindBuffer(GL_PIXEL_PACK_BUFFER_ARB, buffer);
        bufferData(GL_PIXEL_PACK_BUFFER_ARB, (GLsizeiptrARB)frameBytes(readback), nullptr, GL_STREAM_READ_ARB);
    }
    // While a pack buffer is bound, glReadPixels takes its pointer as an offset into it, so none
    // is left bound for other readers.
    bindBuffer(GL_PIXEL_PACK_BUFFER_ARB, 0);
}

static void readInto(const Readback *readback, void *destination)
{
    // Rows follow one another without padding, which is the size frameBytes allows for.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, readback->width, readback->height, GL_RGBA, GL_UNSIGNED_BYTE, destination);
}

// Maps the buffer holding the pending frame, the one the next frame does not go to, and hands it
// over.
static bool handOverPending(Readback *readback)
{
    if (!readback->pending)
        return true;
    // Cleared before the receiver is called, so a refused frame is not offered again.
    readback->pending = false;
    bindBuffer(GL_PIXEL_PACK_BUFFER_ARB, readback->buffers[1 - readback->next]);
    const unsigned char *rows = (const unsigned char *)mapBuffer(GL_PIXEL_PACK_BUFFER_ARB, GL_READ_ONLY_ARB);
    // A buffer that cannot be mapped counts as a refusal. The rows are valid only during the call,
    // as the buffer is unmapped right after it.
    bool ok = rows && readback->receiver(rows, readback->pendingTag);
    if (rows)
        unmapBuffer(GL_PIXEL_PACK_BUFFER_ARB);
    bindBuffer(GL_PIXEL_PACK_BUFFER_ARB, 0);
    return ok;
}

bool readFrame(Readback *readback, const std::string &tag)
{
    if (!readback->buffered) {
        readInto(readback, readback->pixels.data());
        return readback->receiver(readback->pixels.data(), tag);
    }
    bindBuffer(GL_PIXEL_PACK_BUFFER_ARB, readback->buffers[readback->next]);
    readInto(readback, nullptr);  // into the bound buffer, at offset 0
    bindBuffer(GL_PIXEL_PACK_BUFFER_ARB, 0);
    // Must come before the swap below: `next` still names the buffer just filled, so 1 - next is
    // the older frame's.
    bool ok = handOverPending(readback);
    readback->next = 1 - readback->next;
    readback->pending = true;
    readback->pendingTag = tag;
    // With buffers, this result speaks for the frame before, not for the one with this tag.
    return ok;
}

bool finishReadback(Readback *readback)
{
    return !readback->buffered || handOverPending(readback);
}
