// Resolution of output file paths against the folder vort-capture was started in.
#include "tools/capture/out_file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// Makes an output path absolute and checks its folder, and writes a text to a file in one go. Only
// the folder goes through realpath, since the file itself may not exist yet; the name is then
// joined on again.
bool resolveOutFile(std::string *path, std::string *error)
{
    size_t slash = path->rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path->substr(0, slash);
    std::string name = slash == std::string::npos ? *path : path->substr(slash + 1);
    char absolute[PATH_MAX];
    struct stat st;
    if (name.empty() || (stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        *error = *path + " names a folder, not a file";
        return false;
    }
    // For "/a.csv" the folder resolves to "/" alone, so absolute[1] is the terminator and the join
    // adds no second slash.
    if (!realpath(folder.c_str(), absolute) || stat(absolute, &st) != 0 || !S_ISDIR(st.st_mode) ||
        access(absolute, W_OK) != 0) {
        *error = "cannot write " + *path + ": its folder " + folder + " is missing or read-only";
        return false;
    }
    *path = std::string(absolute) + (absolute[1] ? "/" : "") + name;
    return true;
}

bool writeTextFile(const std::string &path, const std::string &text, std::string *error)
{
    FILE *file = fopen(path.c_str(), "w");
    bool ok = file && fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered text may reach the disk only at fclose, so a failure there counts as well.
    if (file && fclose(file) != 0)
        ok = false;
    if (!ok)
        *error = "cannot write " + path;
    return ok;
}
