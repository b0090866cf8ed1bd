#include "world/MazeGenerator.h"

#include "world/Random.h"

namespace {
constexpr int kWall = 0;
constexpr int kOpen = 1;

// The fixed starting room, rows and columns [47, 53).
constexpr int kStartFirst = 47;
constexpr int kStartEnd = 53;

constexpr int kAttempts = 4000;

// A room side is 3, 4 or 5 cells; a corridor is twice that long and one cell wide.
constexpr int kSideChoices = 3;
constexpr int kMinSide = 3;
constexpr int kCorridorOdds = 10;
constexpr int kCorridorBelow = 5;

// A door candidate keeps its neighbours inside the grid; a feature with its
// margin stays in rows and columns 1..63, so the outer two rings stay rock.
constexpr int kFirstInner = 1;
constexpr int kLastInner = MazeGenerator::kSize - 1;
}  // namespace

MazeGenerator::MazeGenerator(Random& random) : grid{}, random(random) {}

void MazeGenerator::generateMaze() {
    Fill(0, 0, kSize, kSize, kWall);
    Fill(kStartFirst, kStartFirst, kStartEnd, kStartEnd, kOpen);

    int attempts = 0;
    while (attempts < kAttempts) {
        const int row = random.draw() % kSize;
        const int col = random.draw() % kSize;
        int dRow = 0;
        int dCol = 0;
        // A candidate that is no door costs nothing: draw again.
        if (!IsWall(row, col, dRow, dCol)) continue;

        int h = random.draw() % kSideChoices + kMinSide;
        int w = random.draw() % kSideChoices + kMinSide;
        if (random.draw() % kCorridorOdds < kCorridorBelow) {
            if (random.draw() % 2 == 0) {
                h = 1;
                w = 2 * w;
            } else {
                w = 1;
                h = 2 * h;
            }
        }

        // The feature starts right beyond the door, centred on the door's row or column.
        int r1 = 0;
        int c1 = 0;
        if (dRow != 0) {
            c1 = col - w / 2;
            r1 = dRow > 0 ? row + 1 : row - h;
        } else {
            r1 = row - h / 2;
            c1 = dCol > 0 ? col + 1 : col - w;
        }
        const int r2 = r1 + h;
        const int c2 = c1 + w;

        // One cell of rock all round, diagonals included, keeps features from touching.
        if (CanAdd(r1 - 1, c1 - 1, r2 + 1, c2 + 1)) {
            grid[row][col] = kOpen;
            Fill(r1, c1, r2, c2, kOpen);
        }
        ++attempts;
    }
}

void MazeGenerator::Fill(int r1, int c1, int r2, int c2, int value) {
    for (int r = r1; r < r2; ++r)
        for (int c = c1; c < c2; ++c) grid[r][c] = value;
}

bool MazeGenerator::IsWall(int row, int col, int& dRow, int& dCol) {
    if (row < kFirstInner || row >= kLastInner || col < kFirstInner || col >= kLastInner) return false;
    if (grid[row][col] != kWall) return false;

    // Neighbours below, above, right, left; the feature grows away from the open one.
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int open = 0;
    int awayRow = 0;
    int awayCol = 0;
    for (const auto& step : kSteps) {
        if (grid[row + step[0]][col + step[1]] == kOpen) {
            ++open;
            awayRow = -step[0];
            awayCol = -step[1];
        }
    }
    if (open != 1) return false;
    dRow = awayRow;
    dCol = awayCol;
    return true;
}

bool MazeGenerator::CanAdd(int r1, int c1, int r2, int c2) {
    for (int r = r1; r < r2; ++r) {
        for (int c = c1; c < c2; ++c) {
            if (r < kFirstInner || r > kLastInner || c < kFirstInner || c > kLastInner) return false;
            if (grid[r][c] != kWall) return false;
        }
    }
    return true;
}
