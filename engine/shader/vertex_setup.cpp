// Vertex-program set-up: the support checks in their fixed order with their messages, the profile
// choice, and the embedded program.
#include "shader/vertex_setup.h"

#include "app/errors.h"
#include "render/caps.h"

#include <GL/gl.h>

// Picks a vertex and a fragment profile from the extension list, then builds the embedded program
// and keeps pointers to its three parameters. The order matters: vortLoadVS reads both the chosen
// vertex profile and the context, so the checks and the context come first. The results stay in
// these globals. Where a fatal call returns, the code carries on with 0 or null values, which the
// assembly layer turns into errors or null results.
int vortVertexProfile = 0;
int vortFragmentProfile = 0;
VortAsmContext *vortProgramContext = nullptr;
VortAsmProgram *vortVertexProgram = nullptr;
const VortAsmParameter *vortModelViewProjParameter = nullptr;
const VortAsmParameter *vortTextureMatrixParameter = nullptr;
const VortAsmParameter *vortModelViewITParameter = nullptr;

// The PARAM lines must keep a form the assembly layer can parse, and their names must match the
// lookups in vortCgInit. Each DP4 takes one matrix row, so parameters are set row by row. The eye
// normal is scaled by its inverse length: (0, 3, 4) gives 25 in w, RSQ makes it 0.2, and the
// result is (0, 0.6, 0.8).
const char *const vortEmbeddedVertexProgram =
    "!!ARBvp1.0\n"
    "ATTRIB position = vertex.position;\n"
    "ATTRIB texcoord = vertex.texcoord[0];\n"
    "ATTRIB colour = vertex.color;\n"
    "ATTRIB normal = vertex.normal;\n"
    "PARAM modelViewProj[4] = { program.local[0..3] };\n"
    "PARAM textureMatrix[2] = { program.local[4..5] };\n"
    "PARAM modelViewIT[4] = { program.local[6..9] };\n"
    "TEMP eyeNormal;\n"
    "DP4 result.position.x, modelViewProj[0], position;\n"
    "DP4 result.position.y, modelViewProj[1], position;\n"
    "DP4 result.position.z, modelViewProj[2], position;\n"
    "DP4 result.position.w, modelViewProj[3], position;\n"
    "# rows of the 2 x 2 matrix carry zeros in z and w\n"
    "DP4 result.texcoord[0].x, textureMatrix[0], texcoord;\n"
    "DP4 result.texcoord[0].y, textureMatrix[1], texcoord;\n"
    "MOV result.texcoord[0].zw, {0, 0, 0, 1};\n"
    "MOV result.color, colour;\n"
    "DP4 eyeNormal.x, modelViewIT[0], normal;\n"
    "DP4 eyeNormal.y, modelViewIT[1], normal;\n"
    "DP4 eyeNormal.z, modelViewIT[2], normal;\n"
    "DP3 eyeNormal.w, eyeNormal, eyeNormal;\n"
    "RSQ eyeNormal.w, eyeNormal.w;\n"
    "MUL result.texcoord[1].xyz, eyeNormal, eyeNormal.w;\n"
    "MOV result.texcoord[2].xyz, normal;\n"
    "END\n";

// The first profile of order the list supports, or 0.
static int firstSupported(const char *extensions, const int *order, int count)
{
    for (int i = 0; i < count; i++)
        if (vortAsmProfileSupportedBy(extensions, order[i]))
            return order[i];
    return 0;
}

void vortCheckProgramSupport(const char *extensions)
{
    if (!vortExtensionListHas(extensions, "GL_ARB_fragment_program") &&
        !vortExtensionListHas(extensions, "GL_NV_fragment_program"))
        vortFatal("Your GPU does not support GL_ARB_fragment_program/GL_NV_fragment_program");
    if (!vortExtensionListHas(extensions, "GL_ARB_vertex_program") &&
        !vortExtensionListHas(extensions, "GL_NV_vertex_program"))
        vortFatal("Your GPU does not support GL_ARB_vertex_program/GL_NV_vertex_program");
    static const int vertexOrder[] = {VORT_PROFILE_VP40, VORT_PROFILE_VP30, VORT_PROFILE_VP20, VORT_PROFILE_ARBVP1};
    vortVertexProfile = firstSupported(extensions, vertexOrder, 4);
    // GL_NV_vertex_program alone passes the check above but satisfies none of the four profiles,
    // so that adapter ends here.
    if (!vortVertexProfile)
        vortFatal("Couldn't find a supported vertex program profile.");
    static const int fragmentOrder[] = {VORT_PROFILE_FP30, VORT_PROFILE_FP20, VORT_PROFILE_ARBFP1};
    vortFragmentProfile = firstSupported(extensions, fragmentOrder, 3);
    if (!vortFragmentProfile)
        vortFatal("Couldn't find a supported fragment program profile.");
}

VortAsmProgram *vortLoadVS(const char *source)
{
    VortAsmProgram *program = vortAsmCreateProgram(vortProgramContext, source, vortVertexProfile);
    // If this returns, the null program goes on to vortAsmLoadProgram, which sets the invalid
    // program error; the last check then reports that as well, and null is returned.
    if (!program)
        vortFatalf("error loading CG: %s : %s", source, vortAsmLastError(nullptr));
    vortAsmLoadProgram(program);
    int error = VORT_ASM_NO_ERROR;
    const char *text = vortAsmLastError(&error);
    // The listing is passed as an argument, not as the format, so a percent sign in the driver's
    // text is printed as it stands.
    if (error == VORT_ASM_COMPILER_ERROR)
        vortFatalf("%s", vortAsmListing(vortProgramContext));
    if (error != VORT_ASM_NO_ERROR)
        vortFatalf("%s: %s", "vortLoadVS", text);
    return program;
}

// Needs a current GL context for the extension string and the entry points.
void vortCgInit()
{
    vortCheckProgramSupport((const char *)glGetString(GL_EXTENSIONS));
    vortProgramContext = vortAsmCreateContext();
    vortVertexProgram = vortLoadVS(vortEmbeddedVertexProgram);
    vortModelViewProjParameter = vortAsmNamedParameter(vortVertexProgram, "modelViewProj");
    vortTextureMatrixParameter = vortAsmNamedParameter(vortVertexProgram, "textureMatrix");
    vortModelViewITParameter = vortAsmNamedParameter(vortVertexProgram, "modelViewIT");
}
