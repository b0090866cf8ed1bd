#pragma once

#include <allegro5/allegro.h>

// A column of square tiles copied so that each stands apart, framed by one pixel of
// what lies beside it in the picture: for every tile, one copy for each choice of
// neighbours on its four sides, framed by their facing edges. Drawn filtered below a
// scale of 1, a tile's edge then blends with the tile really beside it, as in the
// game-size picture, and never with the next tile of the sheet.
class TileSheet {
public:
    TileSheet() = default;
    ~TileSheet();
    TileSheet(const TileSheet&) = delete;
    TileSheet& operator=(const TileSheet&) = delete;

    // Copies `sheet` (tiles of `size` pixels, one under the other); the sheet stays the caller's.
    void make(ALLEGRO_BITMAP* sheet, int size);
    bool ready() const { return framed != nullptr; }
    int count() const { return tiles; }

    enum Side { kLeft, kRight, kTop, kBottom, kSides };
    // Tile `index` with its top-left at (x, y), tinted, beside the tiles `beside` (by
    // side, each in 0 .. count() - 1).
    void draw(int index, const int beside[kSides], ALLEGRO_COLOR tint, float x, float y) const;

    // The framed copies, and where in them the tile's own pixels start for these
    // neighbours: what a filter sees around a tile.
    ALLEGRO_BITMAP* picture() const { return framed; }
    void placeOf(int index, const int beside[kSides], int& x, int& y) const;

    // Pixels of frame on each side of a tile: filtering reaches half a pixel past an edge.
    static constexpr int kFrame = 1;
    // A sheet of more tiles would need more copies than a picture can hold.
    static constexpr int kMostTiles = 3;

private:
    int copiesOfEach() const { return tiles * tiles * tiles * tiles; }
    bool copyPixels(ALLEGRO_BITMAP* sheet) const;

    ALLEGRO_BITMAP* framed = nullptr;
    int size = 0;
    int tiles = 0;
};
