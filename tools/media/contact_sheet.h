// The contact sheet: one PNG with a thumbnail of every generated picture and clip, each labelled.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "lettering.h"

struct SheetEntry {
    std::string label;
    Canvas thumbnail;
};

// Shrinks a picture to fit the sheet's cell, keeping its proportions.
SheetEntry makeSheetEntry(const std::string &label, const Canvas &picture);
void writeContactSheet(const std::string &path, const std::vector<SheetEntry> &entries, const Fonts &fonts);
