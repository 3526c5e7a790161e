// Texture creation: JPEG decoding through libjpeg, padding to power-of-two images, generated
// textures with the filtered mipmap chain, and the screen-size render textures. Every texture
// lives until the process exits.
#include "texture/image_loading.h"

#include "app/display.h"
#include "app/errors.h"
#include "app/load_progress.h"
#include "app/scratch.h"
#include "render/caps.h"
#include "render/numeric.h"
#include "render/render_state.h"
#include "texture/mipmaps.h"

#include <GL/glu.h>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

FILE *vortOpenFile(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        vortFatalf("error opening file: %s", path);
    return file;
}

// libjpeg's default error handler ends the process without restoring the display; ours keeps the
// library's text and jumps back to the decoder, which reports it and gives the image up. Its
// warnings (a file cut short, damaged data) would go bare to standard error: the first is kept
// for the decoder to report with the file's name.
struct JpegErrorTrap {
    jpeg_error_mgr manager;
    jmp_buf escape;
    char text[JMSG_LENGTH_MAX];
    char damage[JMSG_LENGTH_MAX];
};

static void jpegErrorExit(j_common_ptr info)
{
    JpegErrorTrap *trap = (JpegErrorTrap *)info->err;
    info->err->format_message(info, trap->text);
    longjmp(trap->escape, 1);
}

// Level -1 is a warning about the data, after which the library fills in what it could not read;
// levels 0 and up are trace messages, never shown.
static void jpegMessage(j_common_ptr info, int level)
{
    JpegErrorTrap *trap = (JpegErrorTrap *)info->err;
    if (level < 0 && !trap->damage[0])
        info->err->format_message(info, trap->damage);
}

// A damaged picture loads with a warning, the missing part filled in by the library; while a
// changed file is being reloaded it is refused instead, so the slot keeps the whole picture it had
// (the file may still be being written).
static bool acceptDamage(const JpegErrorTrap &trap, const char *path)
{
    if (!trap.damage[0])
        return true;
    if (vortFatalReturns()) {
        vortFatalf("error reading JPEG file %s: %s", path, trap.damage);
        return false;
    }
    vortWarnf("damaged JPEG file %s: %s", path, trap.damage);
    return true;
}

void vortCmykToRgb(const unsigned char *cmyk, unsigned char *rgb, int count, int inverted)
{
    for (int i = 0; i < count; i++, cmyk += 4, rgb += 3) {
        // Stored inverted, each channel already is the amount of light left: 255 - ink.
        int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; c++) {
            int light = inverted ? cmyk[c] : 255 - cmyk[c];
            rgb[c] = (unsigned char)((light * k + 127) / 255);
        }
    }
}

// Decodes an opened file. Only plain C state lives across the setjmp, so the jump skips no
// destructor; result is volatile because it changes after the setjmp.
static unsigned char *decodeJpegFile(FILE *file, const char *path, int *width, int *height)
{
    jpeg_decompress_struct info{};
    JpegErrorTrap trap;
    trap.damage[0] = '\0';
    unsigned char *volatile result = nullptr;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = jpegErrorExit;
    trap.manager.emit_message = jpegMessage;
    if (setjmp(trap.escape)) {
        jpeg_destroy_decompress(&info);
        free(result);
        vortFatalf("error reading JPEG file %s: %s", path, trap.text);
        return nullptr;
    }
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // A corrupt header can claim any size up to 65500 a side; the padded texture of such a
    // picture would not fit in memory, so it is refused before anything is allocated.
    if (info.image_width > VORT_MAX_PICTURE_SIDE || info.image_height > VORT_MAX_PICTURE_SIDE) {
        snprintf(trap.text, sizeof trap.text, "picture of %ux%u is larger than %d a side", info.image_width,
                 info.image_height, VORT_MAX_PICTURE_SIDE);
        longjmp(trap.escape, 1);
    }
    // Greyscale pictures load too: the library expands them to RGB. Four-channel pictures come out
    // as CMYK, which the library cannot turn into RGB itself.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    size_t rowBytes = (size_t)info.output_width * info.output_components;
    JSAMPARRAY row = (*info.mem->alloc_sarray)((j_common_ptr)&info, JPOOL_IMAGE, (JDIMENSION)rowBytes, 1);
    size_t resultRow = (size_t)info.output_width * 3;
    result = (unsigned char *)malloc(resultRow * info.output_height);
    unsigned char *out = result;
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, row, 1);
        if (cmyk)
            vortCmykToRgb(row[0], out, (int)info.output_width, info.saw_Adobe_marker);
        else
            memcpy(out, row[0], resultRow);
        out += resultRow;
    }
    *width = (int)info.output_width;
    *height = (int)info.output_height;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (acceptDamage(trap, path))
        return result;
    free(result);
    return nullptr;
}

unsigned char *vortDecodeJpeg(const char *path, int *width, int *height)
{
    FILE *file = vortOpenFile(path);
    if (!file)
        return nullptr;
    unsigned char *pixels = decodeJpegFile(file, path, width, height);
    fclose(file);
    return pixels;
}

// Nothing is made or uploaded with no texels: a side below one texel becomes one texel.
static int atLeastOneTexel(int n)
{
    return n < 1 ? 1 : n;
}

// Power-of-two GL size of an image side; vortNextPow2 gives 0 for a side of one texel.
static int paddedSize(int n)
{
    return atLeastOneTexel(vortNextPow2(n));
}

static Texture *newTexture(int width, int height, float sScale, float tScale, float rScale, unsigned flags)
{
    Texture *texture = new Texture{0, sScale, tScale, rScale, width, height, flags};
    glGenTextures(1, &texture->name);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    return texture;
}

// The decoded pictures of one load: the colour picture (null for all white) and the alpha picture
// (null for opaque), both w x h.
struct Pictures {
    unsigned char *colour;
    unsigned char *alpha;
    int w, h;
};

// Decodes whichever paths are given, alpha first. False, with nothing left allocated, when a
// picture could not be read or the two differ in size.
static bool decodePictures(const char *colourPath, const char *alphaPath, Pictures *pictures)
{
    *pictures = Pictures{nullptr, nullptr, 0, 0};
    int alphaW = 0, alphaH = 0;
    if (alphaPath && !(pictures->alpha = vortDecodeJpeg(alphaPath, &alphaW, &alphaH))) {
        // Only the override gets here: the colour picture is still tried so its fault is reported too.
        if (colourPath)
            free(vortDecodeJpeg(colourPath, &pictures->w, &pictures->h));
        return false;
    }
    pictures->w = alphaW;
    pictures->h = alphaH;
    if (!colourPath)
        return true;
    pictures->colour = vortDecodeJpeg(colourPath, &pictures->w, &pictures->h);
    bool sizesMatch = !alphaPath || (pictures->w == alphaW && pictures->h == alphaH);
    if (pictures->colour && !sizesMatch)
        vortFatalf("%s is %ix%i but its alpha picture %s is %ix%i", colourPath, pictures->w, pictures->h,
                   alphaPath, alphaW, alphaH);
    if (pictures->colour && sizesMatch)
        return true;
    free(pictures->alpha);
    free(pictures->colour);
    return false;
}

static uint32_t packPixel(const unsigned char *p)
{
    return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static void unpackPixel(uint32_t pixel, unsigned char *p)
{
    for (int i = 0; i < 4; i++)
        p[i] = (unsigned char)(pixel >> (8 * i));
}

// The pictures into the top-left w x h of a W-wide RGBA buffer already filled with white.
static void composePixels(const Pictures &pictures, VortPixelFunction pixelFunction, int W, unsigned char *buffer)
{
    for (int i = 0; i < pictures.h; i++)
        for (int j = 0; j < pictures.w; j++) {
            size_t source = ((size_t)i * pictures.w + j) * 3;
            unsigned char *p = buffer + ((size_t)i * W + j) * 4;
            if (pictures.colour)
                memcpy(p, pictures.colour + source, 3);
            p[3] = pictures.alpha ? pictures.alpha[source] : 255;
            if (pixelFunction)
                unpackPixel(pixelFunction(packPixel(p)), p);
        }
}

// The decoded pictures composed into a new RGBA buffer padded to powers of two (W x H, the
// pictures w x h in its top-left corner); null when a picture could not be read.
struct PaddedImage {
    unsigned char *pixels;
    int w, h, W, H;
};

static bool composeImage(const char *colourPath, const char *alphaPath, VortPixelFunction pixelFunction,
                         PaddedImage *image)
{
    Pictures pictures;
    if (!decodePictures(colourPath, alphaPath, &pictures))
        return false;
    int W = paddedSize(pictures.w), H = paddedSize(pictures.h);
    unsigned char *buffer = (unsigned char *)malloc((size_t)W * H * 4);
    memset(buffer, 255, (size_t)W * H * 4);
    composePixels(pictures, pixelFunction, W, buffer);
    free(pictures.colour);
    free(pictures.alpha);
    *image = PaddedImage{buffer, pictures.w, pictures.h, W, H};
    return true;
}

// Gives the bound texture the image, its size and the scales of its used area, and frees the image.
static void uploadImage(Texture *texture, PaddedImage *image, float sScale, float tScale, float rScale)
{
    texture->sScale = (float)image->w / image->W * sScale;
    texture->tScale = (float)image->h / image->H * tScale;
    texture->rScale = rScale;
    texture->width = image->W;
    texture->height = image->H;
    if (texture->flags & VORT_NOMIPMAP)
        vortUploadLevel(0, image->W, image->H, image->pixels);
    else
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, image->W, image->H, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels);
    free(image->pixels);
    image->pixels = nullptr;
}

Texture *vortLoadTexture(const char *colourPath, const char *alphaPath, VortPixelFunction pixelFunction,
                         float sScale, float tScale, float rScale, unsigned flags)
{
    if (!colourPath && !alphaPath) {
        vortFatal("stoopid");
        return nullptr;
    }
    PaddedImage image;
    if (!composeImage(colourPath, alphaPath, pixelFunction, &image))
        return nullptr;
    Texture *texture = newTexture(image.W, image.H, 1.0f, 1.0f, 1.0f, flags & VORT_CREATION_FLAG_MASK);
    uploadImage(texture, &image, sScale, tScale, rScale);
    vortLoadStepDone();
    return texture;
}

bool vortReloadTexture(Texture *texture, const char *colourPath, const char *alphaPath,
                       VortPixelFunction pixelFunction, float sScale, float tScale, float rScale)
{
    PaddedImage image;
    if (!texture || (!colourPath && !alphaPath) || !composeImage(colourPath, alphaPath, pixelFunction, &image))
        return false;
    glBindTexture(GL_TEXTURE_2D, texture->name);
    uploadImage(texture, &image, sScale, tScale, rScale);
    return true;
}

SpriteSheet *vortLoadSpriteSheet(const char *colourPath, const char *alphaPath, VortPixelFunction pixelFunction,
                                 int columns, int rows, unsigned flags)
{
    Texture *texture = vortLoadTexture(colourPath, alphaPath, pixelFunction, 1.0f, 1.0f, 1.0f, flags);
    return new SpriteSheet{texture, columns, rows};
}

// Fills the next texel; colour is the fill's constant, if it has one.
typedef void (*TexelFill)(unsigned char *texel, const unsigned char *colour);

static void fillNoise(unsigned char *texel, const unsigned char *)
{
    unsigned char grey = (unsigned char)(vortRand() & 255);
    texel[0] = texel[1] = texel[2] = grey;
    texel[3] = (unsigned char)(int)(vortFrand() * 255.0f);
}

static void fillColour(unsigned char *texel, const unsigned char *colour)
{
    memcpy(texel, colour, 4);
}

// A generated texture: no padding, pixels built in scratch memory, uploaded with the filtered
// chain unless the flags ask for no mipmaps.
static Texture *generateTexture(int width, int height, float sScale, float tScale, float rScale, unsigned flags,
                                TexelFill fill, const unsigned char *colour)
{
    width = atLeastOneTexel(width);
    height = atLeastOneTexel(height);
    Texture *texture = newTexture(width, height, sScale, tScale, rScale, flags & VORT_CREATION_FLAG_MASK);
    void *mark = vortTempAlloc(0);
    unsigned char *pixels = (unsigned char *)vortTempAlloc((size_t)width * height * 4);
    for (size_t i = 0; i < (size_t)width * height; i++)
        fill(pixels + i * 4, colour);
    if (texture->flags & VORT_NOMIPMAP)
        vortUploadLevel(0, width, height, pixels);
    else
        vortBuildMipmaps(width, height, pixels);
    vortTempFree(mark);
    vortLoadStepDone();
    return texture;
}

Texture *vortNoiseTexture(int width, int height, unsigned flags)
{
    return generateTexture(width, height, 1.0f, 1.0f, 1.0f, flags, fillNoise, nullptr);
}

Texture *vortColourTexture(int width, int height, int red, int green, int blue, int alpha, float sScale,
                           float tScale, float rScale, unsigned flags)
{
    const unsigned char colour[4] = {(unsigned char)red, (unsigned char)green, (unsigned char)blue,
                                     (unsigned char)alpha};
    return generateTexture(width, height, sScale, tScale, rScale, flags, fillColour, colour);
}

Texture *vortBlankTexture(int width, int height, float sScale, float tScale, float rScale, unsigned flags)
{
    return vortColourTexture(width, height, 0, 0, 0, 0, sScale, tScale, rScale, flags);
}

unsigned vortScreenFormat()
{
    const GLenum channels[4] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS};
    GLint total = 0;
    for (GLenum channel : channels) {
        GLint bits = 0;
        glGetIntegerv(channel, &bits);
        total += bits;
    }
    return total < 32 ? GL_RGB8 : GL_RGBA8;
}

// The screen render texture size; a screen side of one pixel, which vortNextPow2 turns into 0,
// gets one texel.
static int screenTexWidth()
{
    return atLeastOneTexel(vortScreenTexWidth);
}

static int screenTexHeight()
{
    return atLeastOneTexel(vortScreenTexHeight);
}

void vortScreenTextureSize(int *width, int *height)
{
    *width = screenTexWidth();
    *height = screenTexHeight();
}

// A render texture of width x height holding zeros, with the picture's share of the screen
// texture size as its used area. The zeros come from the heap, not the scratch arena: a 4096 x
// 4096 image alone is twice the arena. Untouched zeroed pages cost the system nothing to read.
void vortMakeRenderTexture(Texture *texture, int width, int height, unsigned flags, unsigned format)
{
    float sScale = (float)vortScreenWidth / screenTexWidth();
    float tScale = vortScreenHeight * vortLetterbox / screenTexHeight();
    *texture = Texture{0, sScale, tScale, 1.0f, width, height, flags};
    glGenTextures(1, &texture->name);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    void *zeros = calloc((size_t)width * height, 4);
    if (!zeros) {
        vortFatalf("out of memory for a %ix%i render texture", width, height);
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros);
    free(zeros);
}

Texture *vortScreenTexture()
{
    Texture *texture = new Texture;
    vortMakeRenderTexture(texture, screenTexWidth(), screenTexHeight(), VORT_CLAMP | VORT_NOMIPMAP, vortScreenFormat());
    vortLoadStepDone();
    return texture;
}

void vortCreateDefaultTextures()
{
    for (int i = 0; i < 2; i++)
        vortColourTexture(128, 128, 0, 0, 0, 0, 1.0f, 1.0f, 1.0f, 0);
    vortWhiteTexture = vortColourTexture(1, 1, 255, 255, 255, 255, 1.0f, 1.0f, 1.0f, VORT_NOMIPMAP);
}
