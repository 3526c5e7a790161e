// The vertex-program set-up: profile choice and the order of the refusals for a table of extension
// lists, the messages of vortLoadVS, the parameter bindings, and the embedded program on Mesa.
#include "shader/vertex_setup.h"

#include "render/caps.h"
#include "tests/engine/shader/shader_support.h"
#include "tests/support/gl_context.h"
#include "tests/support/message_catcher.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Texts = std::vector<std::string>;

// The first two texts come from the support checks, the last two from the choice of a profile. The
// support checks report the fragment side first, the profile choice the vertex side first, and the
// expected lists below rely on that order. Texts are compared whole, so a change of wording has to
// be made here too.
static const char *const NO_FRAGMENT = "Your GPU does not support GL_ARB_fragment_program/GL_NV_fragment_program";
static const char *const NO_VERTEX = "Your GPU does not support GL_ARB_vertex_program/GL_NV_vertex_program";
static const char *const NO_VERTEX_PROFILE = "Couldn't find a supported vertex program profile.";
static const char *const NO_FRAGMENT_PROFILE = "Couldn't find a supported fragment program profile.";

TEST(ProgramSupport, ProfilesAndRefusalsFollowTheExtensions)
{
    // The rows fix the preference among profiles. For vertices, vp40 wins over arbvp1, and vp30 is
    // taken when GL_NV_vertex_program2 is there without vp40's extension. For fragments, fp30 and
    // fp20 both win over arbfp1. A profile that cannot be found is stored as 0 in addition to
    // being reported.
    const struct {
        // Names count as whole words: GL_ARB_vertex_program_x and GL_ARB_fragment_programs contain
        // the wanted names but must be treated like an empty list.
        const char *extensions;
        int vertex, fragment;
        Texts messages;
    } cases[] = {
        {"GL_ARB_vertex_program GL_ARB_fragment_program", VORT_PROFILE_ARBVP1, VORT_PROFILE_ARBFP1, {}},
        // vp40 missing, vp30 present.
        {"GL_ARB_fragment_program GL_NV_vertex_program GL_NV_vertex_program1_1 GL_NV_vertex_program2",
         VORT_PROFILE_VP30, VORT_PROFILE_ARBFP1, {}},
        {"GL_ARB_vertex_program GL_NV_vertex_program2 GL_NV_vertex_program3 GL_NV_fragment_program "
         "GL_ARB_fragment_program",
         VORT_PROFILE_VP40, VORT_PROFILE_FP30, {}},
        // NV programs alone pass both support checks.
        {"GL_NV_fragment_program GL_NV_vertex_program GL_NV_vertex_program1_1", VORT_PROFILE_VP20, VORT_PROFILE_FP30,
         {}},
        {"GL_ARB_vertex_program GL_ARB_fragment_program GL_NV_register_combiners GL_NV_texture_shader",
         VORT_PROFILE_ARBVP1, VORT_PROFILE_FP20, {}},
        // fp20 needs both of its extensions.
        {"GL_ARB_vertex_program GL_ARB_fragment_program GL_NV_register_combiners", VORT_PROFILE_ARBVP1,
         VORT_PROFILE_ARBFP1, {}},
        // GL_NV_vertex_program alone passes the support check but gives no profile.
        {"GL_NV_vertex_program GL_ARB_fragment_program", 0, VORT_PROFILE_ARBFP1, {NO_VERTEX_PROFILE}},
        {"GL_ARB_vertex_program", VORT_PROFILE_ARBVP1, 0, {NO_FRAGMENT, NO_FRAGMENT_PROFILE}},
        {"GL_ARB_vertex_program_x GL_ARB_fragment_programs", 0, 0,
         {NO_FRAGMENT, NO_VERTEX, NO_VERTEX_PROFILE, NO_FRAGMENT_PROFILE}},
        {"", 0, 0, {NO_FRAGMENT, NO_VERTEX, NO_VERTEX_PROFILE, NO_FRAGMENT_PROFILE}},
    };
    for (const auto &c : cases) {
        // Both objects live for one row, so a message from one extension list cannot be counted
        // for the next.
        Override override;
        MessageCatcher catcher;
        // No row expects -1, so a profile that the check leaves unwritten is noticed, also where 0
        // is expected.
        vortVertexProfile = -1;
        vortFragmentProfile = -1;
        vortCheckProgramSupport(c.extensions);
        EXPECT_EQ(vortVertexProfile, c.vertex) << c.extensions;
        EXPECT_EQ(vortFragmentProfile, c.fragment) << c.extensions;
        EXPECT_EQ(catcher.texts(), c.messages) << c.extensions;
    }
}

// Opens the context first, because vortCgInit creates a GL program in it. A message during
// initialisation is a fatal failure, and googletest then skips the test body, so the tests may
// take the program and its parameters as set up. The catcher ends with SetUp; a test that expects
// messages makes its own.
class VertexPrograms : public testing::Test {
protected:
    void SetUp() override
    {
        openShaderContext();
        MessageCatcher catcher;
        vortCgInit();
        ASSERT_EQ(catcher.texts(), Texts{});
    }
};

TEST_F(VertexPrograms, EmbeddedProgramLoadsOnMesaWithItsParameters)
{
    EXPECT_EQ(vortVertexProfile, VORT_PROFILE_ARBVP1);
    EXPECT_EQ(vortFragmentProfile, VORT_PROFILE_ARBFP1);
    ASSERT_NE(vortVertexProgram, nullptr);
    EXPECT_NE(vortVertexProgram->name, 0u);
    // The three parameters fill the locals 0 to 9 without a gap: four rows from 0, two from 4 and
    // four from 6. Moving one in the program text shifts those after it, and this table with them.
    const struct {
        const VortAsmParameter *parameter;
        const char *name;
        int first, count;
    } expected[] = {{vortModelViewProjParameter, "modelViewProj", 0, 4},
                    {vortTextureMatrixParameter, "textureMatrix", 4, 2},
                    {vortModelViewITParameter, "modelViewIT", 6, 4}};
    for (const auto &e : expected) {
        // Fatal, because the lines after it read through the pointer.
        ASSERT_NE(e.parameter, nullptr) << e.name;
        EXPECT_EQ(e.parameter->name, e.name);
        EXPECT_EQ(e.parameter->first, e.first) << e.name;
        EXPECT_EQ(e.parameter->count, e.count) << e.name;
    }
    // Loading leaves no program bound and vertex programs off: the show never uses it.
    GLint bound = -1;
    // Extension entry points are fetched at run time through the context. `bound` starts at -1, so
    // a query that writes nothing is not mistaken for "no program bound".
    auto getProgramiv = (PFNGLGETPROGRAMIVARBPROC)vortGetProcAddress("glGetProgramivARB");
    getProgramiv(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
}

TEST_F(VertexPrograms, EmbeddedProgramTransformsByItsParameters)
{
    // Rows of modelViewProj: halve and move up-right, so the full quad covers the upper-right
    // quarter. Colour passes through.
    const float rows[4][4] = {{0.5f, 0, 0, 0.5f}, {0, 0.5f, 0, 0.5f}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // One call per row: the program holds each row in a local of its own. With these rows x
    // becomes 0.5 * x + 0.5, so -1..1 turns into 0..1, and y does the same.
    for (int row = 0; row < 4; row++)
        vortAsmSetParameter(vortModelViewProjParameter, row, rows[row]);
    int error = -1;
    vortAsmLastError(&error);
    ASSERT_EQ(error, VORT_ASM_NO_ERROR);

    auto bindProgram = (PFNGLBINDPROGRAMARBPROC)vortGetProcAddress("glBindProgramARB");
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    // GL uses the program when the mode is enabled and the program is bound; loading left both
    // undone, so the test does both and reverses both after the draw.
    glEnable(GL_VERTEX_PROGRAM_ARB);
    bindProgram(GL_VERTEX_PROGRAM_ARB, vortVertexProgram->name);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    // The corners span the whole of clip space. Left untransformed they would colour 16, 16 as
    // well, so the dark pixel there proves that the program's matrix was used.
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    bindProgram(GL_VERTEX_PROGRAM_ARB, 0);
    glDisable(GL_VERTEX_PROGRAM_ARB);

    // In a 64 pixel viewport 0..1 covers pixels 32 to 63: 48 lies in the middle of that range and
    // 16 in the middle of the uncovered half.
    Pixel inside = readPixel(48, 48), outside = readPixel(16, 16);
    EXPECT_EQ(inside.g, 255);
    EXPECT_EQ(inside.r, 0);
    EXPECT_EQ(outside.g, 0);
}

TEST_F(VertexPrograms, ParameterRowsLandInTheirLocals)
{
    auto getLocal = (PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC)vortGetProcAddress("glGetProgramLocalParameterfvARB");
    auto bindProgram = (PFNGLBINDPROGRAMARBPROC)vortGetProcAddress("glBindProgramARB");
    const float row1[4] = {3.0f, 4.0f, 0.0f, 0.0f};
    // textureMatrix starts at local 4, so its row 1 must arrive in local 5, the index read below.
    vortAsmSetParameter(vortTextureMatrixParameter, 1, row1);
    // glGetProgramLocalParameterfvARB reads from the program bound to the target, so the program
    // has to be bound for the query and is released after it.
    bindProgram(GL_VERTEX_PROGRAM_ARB, vortVertexProgram->name);
    float local[4] = {0, 0, 0, 0};
    getLocal(GL_VERTEX_PROGRAM_ARB, 5, local);
    bindProgram(GL_VERTEX_PROGRAM_ARB, 0);
    EXPECT_EQ(local[0], 3.0f);
    EXPECT_EQ(local[1], 4.0f);

    int error = -1;
    // textureMatrix has rows 0 and 1. Row 2 would be local 6, the first row of modelViewIT, so it
    // must be refused with an error instead of overwriting its neighbour.
    vortAsmSetParameter(vortTextureMatrixParameter, 2, row1);
    vortAsmLastError(&error);
    EXPECT_EQ(error, VORT_ASM_INVALID_PARAMETER);
}

TEST_F(VertexPrograms, ParameterStatementsOfTheSource)
{
    // Covers the spellings the parameter search accepts: a range, a single local, and an empty
    // size with spaces in odd places. A range counts both ends, so 3..4 gives first 3 and count 2.
    // The others must not be found: `hidden` is in a comment, `d` declares three rows for a range
    // of two, and `e` is bound to GL state instead of a local.
    const char *source = "!!ARBvp1.0\n"
                         "PARAM a[2] = { program.local[3..4] };\n"
                         "PARAM b = program.local[7];\n"
                         "PARAM  c[ ]={program.local[ 1 .. 2 ]};\n"
                         "# PARAM hidden = program.local[9];\n"
                         "PARAM d[3] = { program.local[0..1] };\n"
                         "PARAM e = state.matrix.mvp.row[0];\n"
                         "MOV result.position, vertex.position;\n"
                         "END\n";
    VortAsmProgram *program = vortAsmCreateProgram(vortProgramContext, source, VORT_PROFILE_ARBVP1);
    ASSERT_NE(program, nullptr);
    const struct {
        const char *name;
        int first, count;
    } bound[] = {{"a", 3, 2}, {"b", 7, 1}, {"c", 1, 2}};
    for (const auto &b : bound) {
        const VortAsmParameter *parameter = vortAsmNamedParameter(program, b.name);
        ASSERT_NE(parameter, nullptr) << b.name;
        EXPECT_EQ(parameter->first, b.first) << b.name;
        EXPECT_EQ(parameter->count, b.count) << b.name;
    }
    // `position` occurs in the source, but not as the name of a PARAM, so a plain text search
    // would wrongly find it.
    for (const char *name : {"hidden", "d", "e", "position"})
        EXPECT_EQ(vortAsmNamedParameter(program, name), nullptr) << name;
}

TEST_F(VertexPrograms, BrokenSourceGivesTheListingThenTheLoaderMessage)
{
    Override override;
    MessageCatcher catcher;
    VortAsmProgram *program = vortLoadVS("!!ARBvp1.0\nMOV result.position, nowhere;\nEND\n");
    // A compile error still returns a handle, unlike a failed creation, which returns null.
    // Callers cannot take a non-null result as proof that the program loaded.
    ASSERT_NE(program, nullptr);
    const Texts texts = catcher.texts();
    // Fatal, because the checks below index both messages.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], vortAsmListing(vortProgramContext));
    EXPECT_NE(texts[0].find("error at character"), std::string::npos) << texts[0];
    // The listing has to go on after the position. The 20 is merely a sample of a two-digit
    // number: `nowhere` starts at offset 32 of this source.
    EXPECT_GT(texts[0].size(), std::string("error at character 20: ").size()) << texts[0];
    EXPECT_EQ(texts[1], "vortLoadVS: The program could not load because of a compile error.");
}

TEST_F(VertexPrograms, UnusableProfileFailsCreationWithTheSourceAndErrorText)
{
    Override override;
    MessageCatcher catcher;
    // The profile is a global that vortLoadVS uses, so it is put back right after the call, before
    // anything is checked.
    vortVertexProfile = VORT_PROFILE_VP40;  // not on Mesa
    const char *source = "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n";
    EXPECT_EQ(vortLoadVS(source), nullptr);
    vortVertexProfile = VORT_PROFILE_ARBVP1;
    // The first message carries the whole source between its prefix and the error text, line ends
    // included, so it is built here from the same string.
    EXPECT_EQ(catcher.texts(), (Texts{std::string("error loading CG: ") + source + " : The profile is not supported.",
                                      "vortLoadVS: Invalid program handle."}));
}
