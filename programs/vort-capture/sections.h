// The show's sections as vort-capture reports them: which one a position falls in and the name
// every report gives it, its first and last pattern.
#pragma once

#include <string>

// The section a position in patterns falls in; positions before the show count as its first.
int captureSectionOf(double patterns);
// "12-20.5": where the section begins and ends; the last one ends at `end`, the music's end.
std::string captureSectionName(int section, double end);
// "0-3" for the first section of a run over 0-3: the part of the section that lies in [from, to].
std::string captureSectionPart(int section, double from, double to, double end);
