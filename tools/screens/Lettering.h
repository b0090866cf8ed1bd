// The font's pixel glyphs, read from the same text file the font is built from,
// drawn big and blocky for title lettering.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Image.h"

namespace Screens {

class Lettering {
public:
    bool load(const std::string& path);
    // Width in glyph pixels of a line of text, spacing included (no trailing gap).
    int width(const std::string& text) const;
    // Lit cells of the line: a grid of rows 0..8 (7 on and above the baseline, 2 below).
    std::vector<std::string> raster(const std::string& text) const;

private:
    std::map<char, std::vector<std::string>> glyphs;
};

}  // namespace Screens
