// Resolution of output file paths against the folder vort-capture was started in.
#include "programs/vort-capture/out_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

// The name is split off by text alone and only the folder is looked up on disk, so the file itself
// need not exist. "out/a.png" gives the folder "out" and the name "a.png"; "pics/" has no file
// name, so all of it is the folder and the name comes back empty.
bool splitOutPath(const std::string &path, std::string *folder, std::string *name, std::string *reason)
{
    fs::path given = fs::u8path(path);
    fs::path parent = given.has_filename() ? given.parent_path() : given;
    std::error_code failure;
    // A bare "a.png" has an empty parent, which canonical would refuse, so "." stands in for it. A
    // missing folder is a failure here.
    fs::path absolute = fs::canonical(parent.empty() ? fs::path(".") : parent, failure);
    *name = given.filename().u8string();
    if (failure) {
        *reason = failure.message();
        return false;
    }
    *folder = absolute.u8string();
    return true;
}

std::string pathInFolder(const std::string &folder, const std::string &name)
{
    return (fs::u8path(folder) / fs::u8path(name)).u8string();
}

bool resolveOutFile(std::string *path, std::string *error)
{
    fs::path given = fs::u8path(*path);
    std::error_code failure;
    // With an error code is_directory answers false for a path that does not exist, so a new file
    // gets past this test.
    if (!given.has_filename() || fs::is_directory(given, failure)) {
        *error = *path + " names a folder, not a file";
        return false;
    }
    std::string folder, name, reason;
    // The order matters: folder is only filled once splitOutPath succeeds. *path is replaced after
    // every check has passed, so a refused path stays as typed.
    if (!splitOutPath(*path, &folder, &name, &reason) || !fs::is_directory(fs::u8path(folder), failure) ||
        access(folder.c_str(), W_OK) != 0) {
        std::string written = given.parent_path().empty() ? "." : given.parent_path().u8string();
        *error = "cannot write " + *path + ": its folder " + written + " is missing or read-only";
        return false;
    }
    *path = pathInFolder(folder, name);
    return true;
}

// Whether a file can be made in folder; false with the system's reason.
static bool canWriteIn(const fs::path &folder, std::string *reason)
{
    // mkstemp replaces the six X's in place, so pattern then holds the name of the file made,
    // which remove needs below.
    std::string pattern = (folder / ".vort-capture-XXXXXX").u8string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        *reason = strerror(errno);
        return false;
    }
    close(fd);
    remove(pattern.c_str());
    return true;
}

bool checkOutFolder(const std::string &dir, std::string *error)
{
    fs::path folder = fs::u8path(dir);
    if (!folder.has_filename())
        folder = folder.parent_path();  // "pics/" is the folder pics
    std::error_code failure;
    std::string reason;
    if (fs::is_directory(folder, failure)) {
        if (canWriteIn(folder, &reason))
            return true;
        *error = "cannot write into the folder " + dir + ": " + reason;
        return false;
    }
    fs::path parent = folder.parent_path();
    if (fs::exists(folder, failure) || !fs::is_directory(parent, failure)) {
        // Named by what creating it says: "File exists", "Not a directory", "No such file ...".
        fs::create_directory(folder, failure);
        reason = failure ? failure.message() : "";
    }
    // When the parent is a folder and nothing has the wanted name yet, the block above is skipped,
    // reason is still empty and the probe in the parent decides.
    if (reason.empty() && canWriteIn(parent, &reason))
        return true;
    *error = "cannot create the folder " + dir + ": " + reason;
    return false;
}

bool makeOutFolder(std::string *dir, std::string *reason)
{
    std::error_code failure;
    // Makes one level only, and a folder that is already there is no failure. It comes before
    // canonical, which needs an existing path.
    fs::create_directory(fs::u8path(*dir), failure);
    fs::path absolute = failure ? fs::path() : fs::canonical(fs::u8path(*dir), failure);
    if (failure) {
        *reason = failure.message();
        return false;
    }
    *dir = absolute.u8string();
    return true;
}

std::string absolutePath(const std::string &path)
{
    return fs::absolute(fs::u8path(path)).u8string();
}

bool writeTextFile(const std::string &path, const std::string &text, std::string *error)
{
    FILE *file = fopen(path.c_str(), "w");
    bool ok = file && fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered text may reach the disk only at fclose, so a full disk can show up first here. The
    // file is closed after a short write too.
    if (file && fclose(file) != 0)
        ok = false;
    if (!ok)
        *error = "cannot write " + path;
    return ok;
}

bool copyFile(const std::string &from, const std::string &to, std::string *error)
{
    std::error_code failure;
    // Without overwrite_existing, a target that already exists would be an error.
    fs::copy_file(fs::u8path(from), fs::u8path(to), fs::copy_options::overwrite_existing, failure);
    if (failure)
        *error = "cannot write " + to + ": " + failure.message();
    return !failure;
}
