// A pixel-art grid: one palette character per pixel, as written in sprites/*.txt.
#pragma once

#include <string>

namespace Art {

struct Grid {
    int width = 0;
    int height = 0;
    std::string cells;  // row by row; '.' is transparent
    bool outline = false;  // the file asked for an automatic outline

    char at(int x, int y) const;
    void set(int x, int y, char key);
    bool opaque(int x, int y) const;

    // Reads a grid file: '#' lines are comments, a line "@outline" asks for the
    // outline pass, every other non-empty line is one row. Returns false and
    // fills error on a ragged grid or a character missing from the palette.
    static bool load(const std::string& path, Grid& out, std::string& error);

    // True if any drawn pixel lies on the grid's border, where an outline would be cut off.
    bool touchesEdge() const;
    // Surrounds the shape with 'k' on every transparent pixel that touches it edge-on.
    Grid outlined() const;
    // Same shape; its rim drawn in edge, the inside in fill (hit and hurt flashes).
    Grid silhouette(char fill, char edge) const;
    // Only what this grid has beyond `bare` (its outline), in one colour.
    Grid rimOf(const Grid& bare, char key) const;
    // Turned a quarter counter-clockwise: what pointed up now points left.
    Grid rotatedLeft() const;
};

}  // namespace Art
