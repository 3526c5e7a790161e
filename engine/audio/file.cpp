// Whole-file reading with the C library: each call opens the file itself, so vortFileSize opens
// it a second time after vortReadFile. Failures go through vortFatalf.
#include "audio/file.h"

#include "app/errors.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

// Opens the file and seeks to its end; the length is -1 when the file cannot be opened or is not
// a regular file (a folder opens, and claims the largest length there is).
static FILE *openAtEnd(const char *path, long *length)
{
    FILE *file = fopen(path, "rb");
    *length = -1;
    if (!file)
        return nullptr;
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && fseek(file, 0, SEEK_END) == 0)
        *length = ftell(file);
    return file;
}

char *vortReadFile(const char *path)
{
    long length;
    FILE *file = openAtEnd(path, &length);
    if (!file) {
        vortFatalf("error opening file: %s", path);
        return nullptr;
    }
    // A short read would hand the caller a block with an unread tail: report it instead.
    char *block = length >= 0 ? (char *)malloc(length > 0 ? length : 1) : nullptr;
    bool whole = block && fseek(file, 0, SEEK_SET) == 0 && fread(block, 1, length, file) == (size_t)length;
    fclose(file);
    if (!whole) {
        free(block);
        vortFatalf("error reading file: %s", path);
        return nullptr;
    }
    return block;
}

long vortFileSize(const char *path)
{
    long length;
    FILE *file = openAtEnd(path, &length);
    if (!file) {
        vortFatalf("error opening file: %s", path);
        return 0;
    }
    fclose(file);
    return length > 0 ? length : 0;
}
