/*
 * Reads pixel grids from text and derives new ones from them: outlines, flashes, rims and a
 * quarter turn. Pixels lie row by row in one string, so cells holds width * height characters
 * after a successful load. The derived grids are built in a separate Grid while the source stays
 * unchanged, and at answers '.' outside the grid, which lets the neighbour tests run over the
 * border.
 */
#include "Grid.h"

#include <fstream>

#include "Palette.h"

namespace Art {

char Grid::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return '.';
    return cells[static_cast<std::size_t>(y * width + x)];
}

// Unlike at, this has no bounds check: the caller must keep x and y inside the grid.
void Grid::set(int x, int y, char key) { cells[static_cast<std::size_t>(y * width + x)] = key; }

bool Grid::opaque(int x, int y) const { return !isTransparentKey(at(x, y)); }

bool Grid::load(const std::string& path, Grid& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    out = Grid();
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Comments and blank lines count too, so an error names the line an editor shows.
        ++lineNo;
        // A file with Windows line ends would otherwise carry a '\r' that is in no palette.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line == "@outline") {
            out.outline = true;
            continue;
        }
        // The first pixel row sets the width for all the others.
        if (out.width == 0) out.width = static_cast<int>(line.size());
        if (static_cast<int>(line.size()) != out.width) {
            error = path + ":" + std::to_string(lineNo) + ": row is " + std::to_string(line.size()) +
                    " wide, expected " + std::to_string(out.width);
            return false;
        }
        for (char c : line) {
            if (!isTransparentKey(c) && !findColour(c)) {
                error = path + ":" + std::to_string(lineNo) + ": '" + c + "' is not in the palette";
                return false;
            }
        }
        out.cells += line;
        ++out.height;
    }
    if (out.height == 0) {
        error = path + ": no pixel rows";
        return false;
    }
    return true;
}

bool Grid::touchesEdge() const {
    for (int x = 0; x < width; ++x)
        if (opaque(x, 0) || opaque(x, height - 1)) return true;
    for (int y = 0; y < height; ++y)
        if (opaque(0, y) || opaque(width - 1, y)) return true;
    return false;
}

Grid Grid::outlined() const {
    // Neighbours are read from the source, not from g; otherwise each new 'k' would count as shape
    // and the outline would spread.
    Grid g = *this;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!opaque(x, y) && (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
                g.set(x, y, 'k');
    return g;
}

Grid Grid::silhouette(char fill, char edge) const {
    Grid g = *this;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!opaque(x, y)) continue;
            // Outside counts as transparent, so a solid 3 x 3 grid becomes eight edge pixels
            // around one fill.
            const bool rim = !opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1);
            g.set(x, y, rim ? edge : fill);
        }
    return g;
}

Grid Grid::rimOf(const Grid& bare, char key) const {
    Grid g = *this;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) g.set(x, y, opaque(x, y) && !bare.opaque(x, y) ? key : '.');
    return g;
}

Grid Grid::rotatedLeft() const {
    Grid g;
    g.width = height;
    g.height = width;
    g.outline = outline;
    // set writes by index and cannot grow the string, so it needs its full size first.
    g.cells.assign(static_cast<std::size_t>(width * height), '.');
    // Source column x becomes row (width - 1 - x): the top of the picture turns to the left.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) g.set(y, width - 1 - x, at(x, y));
    return g;
}

}  // namespace Art
