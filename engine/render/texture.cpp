// Binding textures: target choice, filtering and coordinate generation from the flag word, the
// multitexture combiners and the texture matrix that maps 0..1 onto a texture's used area.
// Relies on the render core for the unit selector, vortHasCubeMap and the flag bits.
#include "render/texture.h"

#include "app/errors.h"
#include "render/caps.h"

Texture *vortWhiteTexture = nullptr;

static const GLfloat ENV_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Object-linear coordinates: s follows object x, t follows object z.
static const GLfloat OBJECT_PLANE_S[4] = {1.0f, 0.0f, 0.0f, 0.0f};
static const GLfloat OBJECT_PLANE_T[4] = {0.0f, 0.0f, 1.0f, 0.0f};

static void selectUnit(int unit)
{
    vortgl::glActiveTextureARB(GL_TEXTURE0_ARB + unit);
}

// The active unit's texture matrix; returns to GL_MODELVIEW.
static void setTextureMatrix(float s, float t, float r)
{
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(s, t, r);
    glMatrixMode(GL_MODELVIEW);
}

// Switches GL_TEXTURE_2D off on units 3 down to lowest, in that order.
static void disable2DDownTo(int lowest)
{
    for (int unit = 3; unit >= lowest; unit--) {
        selectUnit(unit);
        glDisable(GL_TEXTURE_2D);
    }
}

static void disableCubeMap()
{
    if (vortHasCubeMap)
        glDisable(GL_TEXTURE_CUBE_MAP);
}

// Enables the texture's target on the active unit (a cube map only when the adapter has them and
// the texture was made as one) and binds it there.
static void bindTarget(const Texture *texture)
{
    GLenum target = GL_TEXTURE_2D;
    if ((texture->flags & VORT_CUBEMAP) && vortHasCubeMap) {
        glDisable(GL_TEXTURE_2D);
        target = GL_TEXTURE_CUBE_MAP;
    } else {
        disableCubeMap();
    }
    glEnable(target);
    glBindTexture(target, texture->name);
}

static GLint minFilter(unsigned f)
{
    if (f & VORT_NEAREST)
        return (f & VORT_NOMIPMAP) ? GL_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (f & VORT_NOMIPMAP)
        return GL_LINEAR;
    return (f & VORT_TRILINEAR) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

static void setFilterAndWrap(GLenum target, GLint min, GLint mag, GLint wrap)
{
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
}

// Coordinate generation rows; the first whose bit is set wins.
struct GenerationRow {
    unsigned bit;
    GLint mode;
    bool generateR;
};
static const GenerationRow GENERATION[] = {
    {VORT_SPHEREMAP, GL_SPHERE_MAP, false},
    {VORT_OBJECTLINEAR, GL_OBJECT_LINEAR, false},
    {VORT_EYELINEAR, GL_EYE_LINEAR, false},
    {VORT_CUBEMAP, GL_REFLECTION_MAP, true},
};

static void enableGeneration(GLenum coordinate, bool on)
{
    if (on)
        glEnable(coordinate);
    else
        glDisable(coordinate);
}

static void setGeneration(unsigned f)
{
    const GenerationRow *row = nullptr;
    for (const GenerationRow &candidate : GENERATION)
        if (f & candidate.bit) {
            row = &candidate;
            break;
        }
    enableGeneration(GL_TEXTURE_GEN_S, row != nullptr);
    enableGeneration(GL_TEXTURE_GEN_T, row != nullptr);
    enableGeneration(GL_TEXTURE_GEN_R, row && row->generateR);
    enableGeneration(GL_TEXTURE_GEN_Q, false);
    if (!row)
        return;
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, row->mode);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, row->mode);
    if (row->generateR)
        glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, row->mode);
    if (row->mode == GL_OBJECT_LINEAR) {
        glTexGenfv(GL_S, GL_OBJECT_PLANE, OBJECT_PLANE_S);
        glTexGenfv(GL_T, GL_OBJECT_PLANE, OBJECT_PLANE_T);
    }
}

void vortApplyTextureFlags(unsigned flags)
{
    unsigned f = flags & VORT_TEXTURE_FLAG_MASK;
    if ((f & VORT_CUBEMAP) && vortHasCubeMap)
        setFilterAndWrap(GL_TEXTURE_CUBE_MAP, GL_LINEAR, GL_LINEAR, GL_CLAMP);
    else
        setFilterAndWrap(GL_TEXTURE_2D, minFilter(f), (f & VORT_NEAREST) ? GL_NEAREST : GL_LINEAR,
                         (f & VORT_CLAMP) ? GL_CLAMP : GL_REPEAT);
    setGeneration(f);
}

// Whether binding may go on; a null texture is reported, and under the developer override the
// binding is skipped without touching GL.
static bool checkTexture(const Texture *texture)
{
    if (texture)
        return true;
    vortFatal("error: NULL texture");
    return false;
}

void vortBindTexture(Texture *texture, unsigned flags)
{
    if (!checkTexture(texture))
        return;
    disable2DDownTo(1);
    selectUnit(0);
    glDisable(GL_TEXTURE_1D);
    bindTarget(texture);
    vortApplyTextureFlags(flags | texture->flags);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, ENV_WHITE);
    setTextureMatrix(texture->sScale, texture->tScale, texture->rScale);
}

// One half of a combiner unit. Colour sources 0 and 1 are taken as colour, source 2 always by
// its alpha (the interpolation weight); alpha sources as alpha.
struct CombineHalf {
    GLenum function;
    GLenum source[3];
    GLenum operand[3];
    GLint operandValue[3];
};
static const CombineHalf COMBINE_RGB = {GL_COMBINE_RGB,
                                        {GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB},
                                        {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB},
                                        {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA}};
static const CombineHalf COMBINE_ALPHA = {GL_COMBINE_ALPHA,
                                          {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA},
                                          {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA},
                                          {GL_SRC_ALPHA, GL_SRC_ALPHA, GL_SRC_ALPHA}};

static void setCombine(const CombineHalf &half, GLint function, GLint source0, GLint source1, GLint source2)
{
    const GLint sources[3] = {source0, source1, source2};
    glTexEnvi(GL_TEXTURE_ENV, half.function, function);
    for (int i = 0; i < 3; i++) {
        glTexEnvi(GL_TEXTURE_ENV, half.source[i], sources[i]);
        glTexEnvi(GL_TEXTURE_ENV, half.operand[i], half.operandValue[i]);
    }
}

static void setCombineBoth(GLint function, GLint source0, GLint source1, GLint source2)
{
    setCombine(COMBINE_RGB, function, source0, source1, source2);
    setCombine(COMBINE_ALPHA, function, source0, source1, source2);
}

static void startCombiner()
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, ENV_WHITE);
}

// A 2D texture on one unit of the frame blend, with the identity texture matrix.
static void bindFrameBlendUnit(int unit, const Texture *texture, unsigned flags)
{
    selectUnit(unit);
    glDisable(GL_TEXTURE_1D);
    disableCubeMap();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    vortApplyTextureFlags(flags | texture->flags);
    startCombiner();
    setTextureMatrix(1.0f, 1.0f, 1.0f);
}

void vortBindFrameBlend(Texture *texture, unsigned flags)
{
    if (!checkTexture(texture) || !checkTexture(vortWhiteTexture))
        return;
    bindFrameBlendUnit(0, texture, flags);
    setCombineBoth(GL_REPLACE, GL_TEXTURE, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR);
    bindFrameBlendUnit(1, texture, flags);
    setCombineBoth(GL_INTERPOLATE, GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
    // Only makes unit 2 active; its texels never enter the result.
    bindFrameBlendUnit(2, vortWhiteTexture, 0);
    setCombine(COMBINE_RGB, GL_MODULATE, GL_PREVIOUS, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR);
    setCombine(COMBINE_ALPHA, GL_REPLACE, GL_PREVIOUS, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR);
    selectUnit(3);
    glDisable(GL_TEXTURE_1D);
    disableCubeMap();
    glDisable(GL_TEXTURE_2D);
    selectUnit(0);
}

void vortBindDoubledAlpha(Texture *texture, unsigned flags)
{
    vortBindTexture(texture, flags);
    if (!texture)
        return;
    startCombiner();
    setCombine(COMBINE_RGB, GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR);
    // 1 x a + a x (1 - a): a layer of a over another.
    setCombine(COMBINE_ALPHA, GL_INTERPOLATE, GL_CONSTANT, GL_TEXTURE, GL_TEXTURE);
}

// The unit 1 function of a texture pair, by the first mode bit that is set.
static void setPairFunction(unsigned mode)
{
    if (mode & VORT_ADD)
        setCombineBoth(GL_ADD, GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
    else if (mode & VORT_MUL)
        setCombineBoth(GL_MODULATE, GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
    else if (mode & VORT_ADDSIGNED)
        setCombineBoth(GL_ADD_SIGNED, GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
    else if (mode & VORT_ALPHA)
        setCombineBoth(GL_INTERPOLATE, GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
    else
        setCombineBoth(GL_REPLACE, GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
}

void vortBindTexturePair(Texture *textureA, unsigned flagsA, Texture *textureB, unsigned flagsB, unsigned mode)
{
    if (!checkTexture(textureA) || !checkTexture(textureB))
        return;
    disable2DDownTo(2);
    selectUnit(0);
    bindTarget(textureA);
    vortApplyTextureFlags(flagsA | textureA->flags);
    startCombiner();
    if (mode & VORT_ALPHA)
        setCombineBoth(GL_REPLACE, GL_TEXTURE, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR);
    else
        setCombineBoth(GL_MODULATE, GL_TEXTURE, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR);
    selectUnit(1);
    bindTarget(textureB);
    vortApplyTextureFlags(flagsB | textureB->flags);
    startCombiner();
    setPairFunction(mode);
    setTextureMatrix(textureB->sScale, textureB->tScale, textureB->rScale);
    selectUnit(0);
    setTextureMatrix(textureA->sScale, textureA->tScale, textureA->rScale);
}

void vortBindUnit(unsigned name, int unit, unsigned target)
{
    selectUnit(unit >= 1 && unit <= 7 ? unit : 0);
    glEnable(target);
    glBindTexture(target, name);
}
