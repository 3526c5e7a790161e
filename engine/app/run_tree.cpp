// Finding the run-time tree: the executable's folder through SDL, the installed tree at its place
// relative to the executable (so an installation under any prefix, or staged under DESTDIR, finds
// its own), and the author's folders in front of both.
#include "app/run_tree.h"

#include "app/errors.h"

#include <SDL.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#ifndef VORT_SHARE_FROM_BIN
#define VORT_SHARE_FROM_BIN "../share/vort"
#endif

namespace fs = std::filesystem;

struct TreeFolder {
    const char *name;
    std::string author;    // empty when the command line gave none
    std::string fallback;  // the default folder
    bool installed;
};

static TreeFolder tree[] = {
    {"data", "", "data", false},
    {"glsl", "", "glsl", false},
};

bool vortCheckFolderOption(const char *option, const char *value, std::string *error)
{
    struct stat status;
    const char *reason = nullptr;
    if (stat(value, &status) != 0)
        reason = errno == ENOENT || errno == ENOTDIR ? "no such folder" : strerror(errno);
    else if (!S_ISDIR(status.st_mode))
        reason = "not a folder";
    if (!reason)
        return true;
    *error = std::string(option) + " " + value + ": " + reason;
    return false;
}

// The path with its links and dots resolved when it exists; otherwise made absolute as written.
// Paths are UTF-8 on every system (the Windows programs run with UTF-8 as their code page).
static std::string resolved(const fs::path &path)
{
    std::error_code failure;
    fs::path found = fs::weakly_canonical(fs::absolute(path, failure), failure);
    return failure ? fs::absolute(path).lexically_normal().u8string() : found.u8string();
}

static fs::path executableFolder()
{
    char *base = SDL_GetBasePath();
    if (!base)
        return fs::current_path();
    fs::path folder = fs::u8path(base);
    SDL_free(base);
    return folder;
}

// The first of the default places holding the folder; the first place when none does, after a
// fatal error naming them all (which returns only under the override, so each file is then
// reported missing where the show expects it).
static void findDefault(TreeFolder *folder, const fs::path &executable)
{
    const fs::path places[] = {executable / folder->name, executable / VORT_SHARE_FROM_BIN / folder->name};
    for (int i = 0; i < 2; i++) {
        std::error_code failure;
        if (fs::is_directory(places[i], failure)) {
            folder->fallback = resolved(places[i]);
            folder->installed = i == 1;
            return;
        }
    }
    folder->fallback = resolved(places[0]);
    folder->installed = false;
    vortFatalf("cannot find the show's %s folder; looked in %s and %s", folder->name, folder->fallback.c_str(),
               resolved(places[1]).c_str());
}

void vortFindRunTree(const char *dataFolder, const char *glslFolder)
{
    fs::path executable = executableFolder();
    const char *authors[] = {dataFolder, glslFolder};
    for (int i = 0; i < 2; i++) {
        tree[i].author = authors[i] && *authors[i] ? resolved(fs::u8path(authors[i])) : "";
        findDefault(&tree[i], executable);
    }
}

// The file's path inside a folder of the tree, with the system's own separators.
static std::string inFolder(const std::string &folder, const char *file)
{
    return (fs::u8path(folder) / fs::u8path(file)).make_preferred().u8string();
}

std::string vortFindFile(const char *name)
{
    const char *slash = strchr(name, '/');
    for (const TreeFolder &folder : tree) {
        if (!slash || (size_t)(slash - name) != strlen(folder.name) || strncmp(name, folder.name, slash - name) != 0)
            continue;
        std::error_code failure;
        std::string author = inFolder(folder.author, slash + 1);
        if (!folder.author.empty() && fs::is_regular_file(fs::u8path(author), failure))
            return author;
        return inFolder(folder.fallback, slash + 1);
    }
    return name;
}

std::string vortProgramFile(const char *path)
{
    return (executableFolder() / fs::u8path(path)).make_preferred().u8string();
}

std::vector<VortRunFolder> vortRunFolders()
{
    std::vector<VortRunFolder> folders;
    for (const TreeFolder &folder : tree)
        if (!folder.author.empty())
            folders.push_back(VortRunFolder{folder.author, folder.name, false});
    for (const TreeFolder &folder : tree)
        folders.push_back(VortRunFolder{folder.fallback, folder.name, folder.installed});
    return folders;
}
