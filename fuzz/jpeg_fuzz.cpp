// Fuzz target of the JPEG loading path: decoding, and a texture made from the picture as both its
// colour and its alpha (padding, composing, mipmaps, upload). Pictures the header says are larger
// than VORT_FUZZ_MAX_SIDE skip the texture: a few bytes may claim a picture of gigabytes, which the
// loader decodes by design and which would only measure the machine's memory.
#include "fuzz/fuzz_support.h"
#include "texture/image_loading.h"

#include <GL/gl.h>
#include <csetjmp>
#include <jpeglib.h>

constexpr unsigned VORT_FUZZ_MAX_SIDE = 1024;

struct HeaderTrap {
    jpeg_error_mgr manager;
    jmp_buf escape;
};

static void headerError(j_common_ptr info)
{
    longjmp(((HeaderTrap *)info->err)->escape, 1);
}

static void quiet(j_common_ptr, int) {}

// Whether the loader may take the input: a header that does not parse (the loader refuses it
// cheaply) or one that names a picture small enough to decode whole.
static bool worthLoading(const uint8_t *data, size_t size)
{
    jpeg_decompress_struct info{};
    HeaderTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = headerError;
    trap.manager.emit_message = quiet;
    if (setjmp(trap.escape)) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg_mem_src(&info, data, (unsigned long)size);
    jpeg_read_header(&info, TRUE);
    bool small = info.image_width <= VORT_FUZZ_MAX_SIDE && info.image_height <= VORT_FUZZ_MAX_SIDE;
    jpeg_destroy_decompress(&info);
    return small;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzSurviveErrors();
    fuzzOpenContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!worthLoading(data, size))
        return 0;
    const char *path = fuzzWriteInput(data, size);
    Texture *texture = vortLoadTexture(path, path, nullptr, 1.0f, 1.0f, 1.0f, 0);
    if (texture) {
        glDeleteTextures(1, &texture->name);
        delete texture;
    }
    return 0;
}
