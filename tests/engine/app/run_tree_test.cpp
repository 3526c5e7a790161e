// The run-time tree: an author's folder takes the place of the default folder file by file, the
// default is the build's data/ and glsl/ beside the test program, names outside the tree pass
// through, and a folder option naming no folder is refused with its name and the reason.
#include "app/run_tree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class RunTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vort_tree_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        author = pattern;
        std::ofstream(author + "/oprod.jpg") << "an author's chart";
        build = getcwd(nullptr, 0);  // the tests run in the build's run-time folder
    }
    void TearDown() override { system(("rm -rf " + author).c_str()); }
    // The tree names files with links resolved (the sanitizer build links data/ to the build's).
    static std::string resolved(const std::string &path)
    {
        return std::filesystem::weakly_canonical(path).string();
    }
    std::string author, build;
};

TEST_F(RunTreeTest, AuthorsFolderTakesThePlaceOfTheFilesItHolds)
{
    vortFindRunTree(author.c_str(), nullptr);
    struct Case {
        const char *name;
        std::string expected;
    } cases[] = {
        {"data/oprod.jpg", author + "/oprod.jpg"},
        {"data/usoprod.jpg", resolved(build + "/data/usoprod.jpg")},
        {"data/Bass2.mp3", resolved(build + "/data/Bass2.mp3")},
        {"data/missing.jpg", resolved(build + "/data/missing.jpg")},  // reported where the show expects it
        {"glsl/sharpen.fs", resolved(build + "/glsl/sharpen.fs")},
        {"glsl/oprod.jpg", resolved(build + "/glsl/oprod.jpg")},     // the author's folder is data/'s only
        {"datafile.txt", "datafile.txt"},
        {"other/oprod.jpg", "other/oprod.jpg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vortFindFile(c.name), c.expected) << c.name;

    std::vector<VortRunFolder> folders = vortRunFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0].path, author);
    EXPECT_EQ(folders[0].name, "data");
    EXPECT_EQ(folders[1].path, resolved(build + "/data"));
    EXPECT_EQ(folders[2].path, resolved(build + "/glsl"));
    for (const VortRunFolder &folder : folders)
        EXPECT_FALSE(folder.installed) << folder.path;
}

TEST_F(RunTreeTest, RelativeFoldersAreNamedInFull)
{
    ASSERT_EQ(chdir(author.c_str()), 0);
    ASSERT_EQ(system("mkdir shaders && echo '// mine' > shaders/heat.fs"), 0);
    vortFindRunTree(nullptr, "shaders");
    EXPECT_EQ(vortFindFile("glsl/heat.fs"), author + "/shaders/heat.fs");
    EXPECT_EQ(vortFindFile("glsl/depth.fs"), resolved(build + "/glsl/depth.fs"));
    EXPECT_EQ(vortFindFile("data/oprod.jpg"), resolved(build + "/data/oprod.jpg"));
    ASSERT_EQ(chdir(build.c_str()), 0);
}

TEST_F(RunTreeTest, FolderOptionsNameTheFolderAndTheReason)
{
    std::string file = author + "/oprod.jpg";
    struct Case {
        std::string value;
        bool accepted;
        std::string error;
    } cases[] = {
        {author, true, ""},
        {".", true, ""},
        {author + "/none", false, "--data " + author + "/none: no such folder"},
        {file, false, "--data " + file + ": not a folder"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_EQ(vortCheckFolderOption("--data", c.value.c_str(), &error), c.accepted) << c.value;
        EXPECT_EQ(error, c.error) << c.value;
    }
}
