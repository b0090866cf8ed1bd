#pragma once

#include <allegro5/allegro.h>

class Entity;

// The maze of one game: 64 x 64 cells of 64 pixels, drawn from the tileset in a tint.
class Map {
public:
    static constexpr int kCells = 64;
    static constexpr int kCellSize = 64;
    static constexpr int kWall = 0;
    static constexpr int kFloor = 1;

    // First index row; 0 is wall, anything else is passable.
    int grid[kCells][kCells];
    ALLEGRO_COLOR tint;

    static ALLEGRO_BITMAP* tileset;

    // Generates a new maze (reseeding the random sequence), recentres the view, picks the tint.
    Map();
    // The same from a given seed: the same seed makes the same game.
    explicit Map(unsigned seed);
    ~Map();

    // Draws the cells around the view, one extra on every side.
    void render();
    // Puts the entity on the centre of a random open cell.
    void positionInside(Entity* e);
};
