#include "world/MazeGenerator.h"

#include <cstdlib>
#include <ctime>

// Stub until the generator lands: an open square room in the middle of solid rock.
MazeGenerator::MazeGenerator() : grid{} { std::srand(static_cast<unsigned>(std::time(nullptr))); }

void MazeGenerator::generateMaze() {
    Fill(0, 0, kSize, kSize, 0);
    Fill(47, 47, 53, 53, 1);
}

void MazeGenerator::Fill(int r1, int c1, int r2, int c2, int value) {
    for (int r = r1; r < r2; ++r)
        for (int c = c1; c < c2; ++c) grid[r][c] = value;
}

bool MazeGenerator::IsWall(int, int, int&, int&) { return false; }

bool MazeGenerator::CanAdd(int, int, int, int) { return false; }
