// Section lookup and naming over the show's section starts; shared by the benchmark's report, the
// frame-time table and the contact sheet, so all three name a section alike.
#include "tools/capture/sections.h"

#include "show/sections.h"

#include <cstdio>

int captureSectionOf(double patterns)
{
    int s = 0;
    while (s + 1 < SHOW_SECTION_COUNT && patterns >= showSectionStarts[s + 1])
        s++;
    return s;
}

std::string captureSectionName(int section, double end)
{
    double to = section + 1 < SHOW_SECTION_COUNT ? showSectionStarts[section + 1] : end;
    char name[64];
    snprintf(name, sizeof name, "%g-%g", showSectionStarts[section], to);
    return name;
}
