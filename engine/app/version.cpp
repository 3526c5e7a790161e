// The version line both programs print and write into what they record; the numbers come from
// the file app/build_version.cmake writes into the build.
#include "app/version.h"

std::string vortVersionLine(const char *program)
{
    std::string line = std::string(program) + " " + vortVersion;
    if (*vortBuildCommit)
        line += std::string(" (commit ") + vortBuildCommit + (vortBuildModified ? ", modified)" : ")");
    return line;
}
