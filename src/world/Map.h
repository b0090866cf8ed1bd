#pragma once

#include <allegro5/allegro.h>

#include <cstdint>
#include <memory>

#include "world/Random.h"

class Camera;

class Entity;

// The maze of one game: 64 x 64 cells of 64 pixels, drawn from the tileset in a tint.
class Map {
public:
    static constexpr int kCells = 64;
    static constexpr int kCellSize = 64;
    static constexpr int kWall = 0;
    static constexpr int kFloor = 1;

    // First index row; 0 is wall, anything else is passable.
    using Grid = int[kCells][kCells];

    ALLEGRO_COLOR tint;
    // The game's chance: the maze is drawn from it, and everything in the maze draws
    // from it after, in the order the game asks.
    Random random;

    static ALLEGRO_BITMAP* tileset;
    static constexpr const char* kTilesetPath = "resources/graphics/tileset.png";

    // The maze of seed 1.
    Map() : Map(1) {}
    // Generates the maze from the seed, then picks the tint: the same seed makes the same game.
    explicit Map(unsigned seed);

    // The cells. A game never changes them, so copies of a map share them and their
    // digest is made once, when they are laid.
    const Grid& grid() const { return maze->cells; }
    std::uint64_t gridDigest() const { return maze->digest; }
    // Lays other cells in this map alone (hand-drawn mazes).
    void setGrid(const Grid& cells);
    void setCell(int row, int col, int value);
    void fill(int value);

    // Draws the cells around the view, one extra on every side.
    void render(const Camera& camera) const;
    // Puts the entity on the centre of a random open cell.
    void positionInside(Entity* e);

private:
    struct Maze {
        Grid cells;
        std::uint64_t digest;
    };
    std::shared_ptr<const Maze> maze;
};
