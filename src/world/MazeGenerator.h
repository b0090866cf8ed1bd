#pragma once

// Grows a random dungeon of rooms and corridors, each joined by one door, out of
// a fixed starting room. A temporary: the map makes one, runs it and copies the grid.
class Random;

class MazeGenerator {
public:
    static constexpr int kSize = 64;

    // 0 wall, 1 open floor; first index row.
    int grid[kSize][kSize];

    // Draws from the game's generator, which goes on from where the maze left it.
    explicit MazeGenerator(Random& random);
    void generateMaze();

    // Sets rows [r1, r2) x columns [c1, c2) to value.
    void Fill(int r1, int c1, int r2, int c2, int value);
    // A wall cell with exactly one open neighbour can become a door; dRow/dCol point away from it.
    bool IsWall(int row, int col, int& dRow, int& dCol);
    // True when rows [r1, r2) x columns [c1, c2) are all wall and inside rows and columns 1..63.
    bool CanAdd(int r1, int c1, int r2, int c2);

private:
    Random& random;
};
