/*
 * Reads glyph drawings from a text file into a map from character to rows, then measures and
 * rasterises a line of text from it. Measuring and drawing both skip characters with no rows, so
 * the grid's width matches what is drawn.
 */
#include "Lettering.h"

#include <fstream>

namespace Screens {

namespace {
constexpr int kRows = 9;
}

bool Lettering::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    char current = 0;
    bool open = false;
    while (std::getline(in, line)) {
        if (line.rfind("//", 0) == 0) continue;
        if (line.rfind("glyph ", 0) == 0) {
            const std::string name = line.substr(6);
            current = name == "space" ? ' ' : name[0];
            // Clearing first means a repeated header replaces the earlier drawing instead of
            // adding rows to it.
            glyphs[current].clear();
            open = true;
            continue;
        }
        if (line.empty()) {
            // A blank line ends the glyph; text after it is ignored until the next header.
            open = false;
            continue;
        }
        if (open) glyphs[current].push_back(line);
    }
    return !glyphs.empty();
}

int Lettering::width(const std::string& text) const {
    int w = 0;
    for (char c : text) {
        auto it = glyphs.find(c);
        if (it != glyphs.end() && !it->second.empty()) w += static_cast<int>(it->second[0].size()) + 1;
    }
    // Two glyphs 5 wide sum to 12, giving 11 without the trailing gap.
    return w > 0 ? w - 1 : 0;
}

std::vector<std::string> Lettering::raster(const std::string& text) const {
    std::vector<std::string> rows(kRows, std::string(width(text), '.'));
    int x = 0;
    for (char c : text) {
        auto it = glyphs.find(c);
        if (it == glyphs.end() || it->second.empty()) continue;
        const auto& g = it->second;
        for (int r = 0; r < static_cast<int>(g.size()) && r < kRows; ++r)
            for (int col = 0; col < static_cast<int>(g[r].size()); ++col)
                if (g[r][col] == 'X') rows[r][x + col] = 'X';
        x += static_cast<int>(g[0].size()) + 1;
    }
    return rows;
}

}  // namespace Screens
