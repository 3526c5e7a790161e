// GLSL programs: source reading, the three failure messages with their logs, stages left out, and
// the programs of the run-time tree with the uniform interface of "sharpen".
#include "shader/program.h"

#include "render/caps.h"
#include "tests/engine/shader/shader_support.h"
#include "tests/support/message_catcher.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>

// Builds GLSL programs from files and from strings and checks what is reported and what GL ends up
// holding. The path under test runs from a file to its bytes and length, then through a compile
// per stage to the link. A missing or empty stage is left out, a stage that fails to compile is
// reported and left out too, and a link failure has its own message. The tests catch the messages
// and ask GL for the number of attached objects and the link status. The last two tests cover the
// show's own shader files.
static const char *const VERTEX_OK = "void main() { gl_Position = ftransform(); }";
static const char *const FRAGMENT_OK = "void main() { gl_FragColor = vec4(1.0); }";

class Programs : public testing::Test {
protected:
    void SetUp() override { openShaderContext(); }
};

static GLint objectParameter(int object, GLenum which)
{
    // GL leaves the value alone when the query fails, so a bad handle gives -1, which matches none
    // of the expected counts or states.
    GLint value = -1;
    vortgl::glGetObjectParameterivARB((GLhandleARB)object, which, &value);
    return value;
}

TEST_F(Programs, MissingFileNamesItsPathAndReadsAsTheEmptySource)
{
    Override override;
    MessageCatcher catcher;
    // A stale length, so the test sees that a failed read sets it to 0. The shared empty source
    // comes back instead of a null pointer, and that pair of empty text and length 0 is what makes
    // a stage drop out.
    vortSourceLength = 99;
    char *source = vortReadSource("glsl/depth_missing.fs");
    EXPECT_EQ(source, vortEmptySource);
    EXPECT_EQ(vortSourceLength, 0);
    EXPECT_EQ(catcher.texts(), std::vector<std::string>{"Couldn't find file glsl/depth_missing.fs"});
}

TEST_F(Programs, MissingStageIsLeftOutUnderTheOverride)
{
    Override override;
    MessageCatcher catcher;
    int program = vortLoadProgram("depth", "glsl/basic.vs", "glsl/depth_missing.fs");
    EXPECT_EQ(catcher.texts(), std::vector<std::string>{"Couldn't find file glsl/depth_missing.fs"});
    // The vertex stage alone is attached. The program still links, since GL's fixed functions take
    // the place of the absent fragment stage, and the empty stage adds no compile message to the
    // one about the file.
    EXPECT_EQ(objectParameter(program, GL_OBJECT_ATTACHED_OBJECTS_ARB), 1);
    EXPECT_EQ(objectParameter(program, GL_OBJECT_LINK_STATUS_ARB), 1);
}

TEST_F(Programs, AStageThatDoesNotCompileNamesItsFile)
{
    char path[] = "/tmp/vort_broken_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char broken[] = "void main() { gl_FragColor = colour; }\n";
    // The array's terminator is left out, so the file ends with the newline like an ordinary
    // source.
    ASSERT_EQ(write(fd, broken, sizeof broken - 1), (ssize_t)(sizeof broken - 1));
    close(fd);
    Override override;
    MessageCatcher catcher;
    vortLoadProgram("sharpen", "glsl/basic_norm.vs", path);
    // Removed before the first check on the result, because a failing ASSERT returns from the test
    // and would leave the file behind.
    unlink(path);
    ASSERT_EQ(catcher.texts().size(), 1u);
    std::string text = catcher.texts()[0];
    // rfind with position 0 can match at the start alone, so this is a test for the prefix.
    EXPECT_EQ(text.rfind("Error compiling shader sharpen [FS]: ", 0), 0u) << text;
    EXPECT_NE(text.find("colour"), std::string::npos) << text;
    std::string last = std::string("\nin ") + path;
    // Keeps the subtraction in the next line from wrapping round: both sizes are unsigned, and a
    // shorter text would give a huge start position.
    ASSERT_GT(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last) << text;
    // The message joins the log and "\nin path". A log that kept its own final newline would leave
    // an empty line between the two.
    EXPECT_EQ(text.find("\n\n"), std::string::npos) << text;
}

TEST_F(Programs, ReadSourceKeepsEveryByteAndItsLength)
{
    // The zero in the second place tells a real byte count from a string length: strlen would give
    // 1 where 5 is expected.
    const char bytes[] = {'a', '\0', 'b', '\n', 'c'};
    char path[] = "/tmp/vort_source_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE *file = fdopen(fd, "wb");
    fwrite(bytes, 1, sizeof bytes, file);
    // Flushes the bytes and closes fd as well, so the read that follows finds the complete file.
    fclose(file);
    char *source = vortReadSource(path);
    remove(path);
    // Fatal, because memcmp reads five bytes and must not run on a shorter buffer.
    ASSERT_EQ(vortSourceLength, (int)sizeof bytes);
    EXPECT_EQ(memcmp(source, bytes, sizeof bytes), 0);
}

TEST_F(Programs, FailuresNameTheProgramAndStageAndCarryTheLog)
{
    // The first two cases lack a semicolon in one stage, so the other stage alone is attached. In
    // the third both stages compile, but the fragment stage reads a varying that the vertex stage
    // never writes, which shows up at the link, with both attached.
    const struct {
        const char *name;
        const char *vertex;
        const char *fragment;
        const char *prefix;
        int attached;
    } cases[] = {
        {"sharpen", VERTEX_OK, "void main() { gl_FragColor = vec4(1.0) }", "Error compiling shader sharpen [FS]: ", 1},
        {"heat", "void main() { gl_Position = ftransform() }", FRAGMENT_OK, "Error compiling shader heat [VS]: ", 1},
        {"depth", VERTEX_OK, "varying vec4 shade; void main() { gl_FragColor = shade; }",
         "Error linking shader depth\n", 2},
    };
    for (const auto &c : cases) {
        Override override;
        MessageCatcher catcher;
        int program = vortBuildProgram(c.name, c.vertex, (int)strlen(c.vertex), c.fragment, (int)strlen(c.fragment));
        // Exactly one message: a stage that failed to compile must not be followed by a link
        // message as well.
        ASSERT_EQ(catcher.texts().size(), 1u) << c.name;
        const std::string text = catcher.texts()[0];
        ASSERT_EQ(text.compare(0, strlen(c.prefix), c.prefix), 0) << text;
        std::string log = text.substr(strlen(c.prefix));
        EXPECT_FALSE(log.empty()) << c.name;
        // Strictly less, because the log's buffer must also hold the terminator.
        EXPECT_LT(log.size(), (size_t)VORT_SHADER_LOG_SIZE) << c.name;
        // A stage that failed to compile is not attached.
        EXPECT_EQ(objectParameter(program, GL_OBJECT_ATTACHED_OBJECTS_ARB), c.attached) << c.name;
    }
}

TEST_F(Programs, SourceWithoutTrailingNewlineOrTerminatorCompiles)
{
    // The source is followed by bytes that would not compile: only the given length is read.
    std::string buffer = std::string(FRAGMENT_OK) + "@@ not glsl";
    MessageCatcher catcher;
    // The empty vertex source of length 0 is left out without a message, which is why one object
    // is attached below. The fragment length stops just before the "@@".
    int program = vortBuildProgram("sharpen", vortEmptySource, 0, buffer.data(), (int)strlen(FRAGMENT_OK));
    EXPECT_TRUE(catcher.texts().empty());
    EXPECT_EQ(objectParameter(program, GL_OBJECT_LINK_STATUS_ARB), 1);
    EXPECT_EQ(objectParameter(program, GL_OBJECT_ATTACHED_OBJECTS_ARB), 1);
}

TEST_F(Programs, TheShowsProgramsBuildFromTheRunTimeTree)
{
    const struct {
        const char *name, *vertex, *fragment;
    } programs[] = {
        {"heat", "glsl/basic.vs", "glsl/heat.fs"},
        {"sharpen", "glsl/basic_norm.vs", "glsl/sharpen.fs"},
        {"depth", "glsl/basic.vs", "glsl/depth.fs"},
    };
    for (const auto &p : programs) {
        // There is no Override here: these files have to compile and link without a single
        // message, and with both stages attached.
        MessageCatcher catcher;
        int program = vortLoadProgram(p.name, p.vertex, p.fragment);
        EXPECT_TRUE(catcher.texts().empty()) << p.name << ": " << (catcher.texts().empty() ? "" : catcher.texts()[0]);
        EXPECT_EQ(objectParameter(program, GL_OBJECT_LINK_STATUS_ARB), 1) << p.name;
        EXPECT_EQ(objectParameter(program, GL_OBJECT_ATTACHED_OBJECTS_ARB), 2) << p.name;
    }
}

TEST_F(Programs, SharpenOffersItsFiveUniformsWithTheirTypes)
{
    auto getActiveUniform = (PFNGLGETACTIVEUNIFORMARBPROC)vortGetProcAddress("glGetActiveUniformARB");
    ASSERT_NE(getActiveUniform, nullptr);
    int program = vortLoadProgram("sharpen", "glsl/basic_norm.vs", "glsl/sharpen.fs");
    std::map<std::string, GLenum> types;
    for (GLint i = 0; i < objectParameter(program, GL_OBJECT_ACTIVE_UNIFORMS_ARB); i++) {
        // GL cuts a name to the size passed in, terminator included. A uniform name of 64
        // characters or more would be shortened and miss its entry in the table.
        char name[64];
        GLint size = 0;
        GLenum type = 0;
        getActiveUniform((GLhandleARB)program, i, sizeof name, nullptr, &size, &type, name);
        // GL lists the built-in uniforms a program reads along with its own. They depend on the
        // vertex stage and are no part of the interface checked here.
        if (strncmp(name, "gl_", 3) != 0)  // the built-in state the vertex stage reads
            types[name] = type;
    }
    // The linker drops uniforms that do not affect the result, so being listed means the shader
    // really uses them. The maps are compared whole: a missing, extra or retyped uniform fails.
    const std::map<std::string, GLenum> expected = {{"tex", GL_SAMPLER_2D_ARB},
                                                    {"width", GL_FLOAT},
                                                    {"height", GL_FLOAT},
                                                    {"threshold", GL_FLOAT},
                                                    {"contrast", GL_FLOAT}};
    EXPECT_EQ(types, expected);
}
