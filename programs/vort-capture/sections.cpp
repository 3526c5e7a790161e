// Section lookup and naming over the show's section starts; shared by the benchmark's report, the
// frame-time table and the contact sheet, so all three name a section alike.
#include "programs/vort-capture/sections.h"

#include "show/sections.h"

#include <algorithm>
#include <cstdio>

int captureSectionOf(double patterns)
{
    int s = 0;
    while (s + 1 < SHOW_SECTION_COUNT && patterns >= showSectionStarts[s + 1])
        s++;
    return s;
}

// "12-20.5", each end as short as it can be written.
static std::string spanName(double from, double to)
{
    char name[64];
    snprintf(name, sizeof name, "%g-%g", from, to);
    return name;
}

static double sectionEnd(int section, double end)
{
    return section + 1 < SHOW_SECTION_COUNT ? showSectionStarts[section + 1] : end;
}

std::string captureSectionName(int section, double end)
{
    return spanName(showSectionStarts[section], sectionEnd(section, end));
}

std::string captureSectionPart(int section, double from, double to, double end)
{
    return spanName(std::max((double)showSectionStarts[section], from), std::min(sectionEnd(section, end), to));
}
