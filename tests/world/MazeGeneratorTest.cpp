/*
 * Tests the maze generator in two ways: whole mazes grown from a seed, and the single steps Fill,
 * IsWall and CanAdd run on hand-drawn grids of rock. A cell is 0 for rock and 1 for floor. Every
 * generator here carries its own Random, so no test depends on draws made by another. The last
 * test walks finished mazes with two flood fills, one over floor and one over rock, and reads the
 * shape of the maze from what they reach.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "world/MazeGenerator.h"
#include "world/Random.h"

namespace {

constexpr int N = MazeGenerator::kSize;

// A generator that owns the chance it draws from, seeded as a game's map seeds it.
struct OwnChance {
    Random random;
};
// Bases are constructed in the order they are listed, so OwnChance must stay first: its Random
// exists before MazeGenerator is handed it. As an ordinary member the Random would be constructed
// only after both bases.
class SeededGenerator : private OwnChance, public MazeGenerator {
public:
    explicit SeededGenerator(unsigned seed) : OwnChance{Random(seed)}, MazeGenerator(OwnChance::random) {}
};

std::unique_ptr<SeededGenerator> generated(unsigned seed) {
    auto generator = std::make_unique<SeededGenerator>(seed);
    generator->generateMaze();
    return generator;
}

// FNV-1a over the cells row by row.
std::uint32_t hashOf(const MazeGenerator& g) {
    std::uint32_t h = 2166136261u;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            // The cell goes in as one 32-bit value, not byte by byte, so the pinned hash does not
            // depend on the width or byte order of the grid's element type. The unsigned
            // multiplication wraps modulo 2^32, as the hash needs.
            h ^= static_cast<std::uint32_t>(g.grid[r][c]);
            h *= 16777619u;
        }
    return h;
}

int openCells(const MazeGenerator& g) {
    int open = 0;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) open += g.grid[r][c] != 0;
    return open;
}

// A generator with every cell rock, for hand-drawn fixtures.
std::unique_ptr<SeededGenerator> solidRock() {
    auto generator = std::make_unique<SeededGenerator>(1);
    // The seed has no effect on the result, since every cell is overwritten and nothing is drawn
    // afterwards. The fixtures rest on Fill, which has its own test below.
    generator->Fill(0, 0, N, N, 0);
    return generator;
}

TEST(MazeGenerator, SameSeedGivesSameMaze) {
    const auto first = generated(777);
    const auto second = generated(777);
    EXPECT_EQ(std::memcmp(first->grid, second->grid, sizeof first->grid), 0);
    const auto other = generated(778);
    EXPECT_NE(std::memcmp(first->grid, other->grid, sizeof first->grid), 0);
}

// Pins the order and number of draws: a change to either gives another maze.
TEST(MazeGenerator, KnownSeedGivesKnownMaze) {
    const auto maze = generated(12345);
    // The hash depends on where the floor lies, the count only on how much there is. If the hash
    // alone fails, floor has moved without its total changing.
    EXPECT_EQ(hashOf(*maze), 495976184u);
    EXPECT_EQ(openCells(*maze), 1867);
}

// The end row and column are left out: 2,3 to 4,6 fills rows 2 and 3 and columns 3, 4 and 5, which
// makes 6 cells. Equal start and end fill nothing.
TEST(MazeGenerator, FillCoversHalfOpenRange) {
    struct Case {
        int r1, c1, r2, c2;
        int expectedCells;
    } cases[] = {
        {2, 3, 4, 6, 6},
        {10, 10, 11, 11, 1},
        {5, 5, 5, 9, 0},  // no rows
        {5, 9, 8, 9, 0},  // no columns
        {0, 0, N, N, N * N},
    };
    for (const Case& c : cases) {
        auto g = solidRock();
        g->Fill(c.r1, c.c1, c.r2, c.c2, 1);
        EXPECT_EQ(openCells(*g), c.expectedCells) << c.r1 << "," << c.c1 << " to " << c.r2 << "," << c.c2;
        // An empty range has no first or last cell to look at. For the others, the two corners
        // together with the count show that the rectangle is neither shifted nor cut short.
        if (c.expectedCells > 0) {
            EXPECT_EQ(g->grid[c.r1][c.c1], 1);
            EXPECT_EQ(g->grid[c.r2 - 1][c.c2 - 1], 1);
        }
    }
}

// The cell itself must be rock with exactly one of its four neighbours open, and the step returned
// points from that neighbour through the cell. With floor at 11,10 the cell 10,10 gives -1,0, so
// growth goes on to row 9. Cells on the outer ring are refused, because there would be nothing
// beyond them: row 62 can hold a door, row 63 cannot.
TEST(MazeGenerator, DoorNeedsExactlyOneOpenNeighbourAndGrowsAwayFromIt) {
    struct Open {
        int r, c;
    };
    struct Case {
        const char* name;
        int row, col;
        std::vector<Open> open;
        bool door;
        int dRow, dCol;
    } cases[] = {
        {"open below", 10, 10, {{11, 10}}, true, -1, 0},
        {"open above", 10, 10, {{9, 10}}, true, 1, 0},
        {"open right", 10, 10, {{10, 11}}, true, 0, -1},
        {"open left", 10, 10, {{10, 9}}, true, 0, 1},
        {"corner of two corridors", 10, 10, {{11, 10}, {10, 11}}, false, 0, 0},
        {"between two openings", 10, 10, {{9, 10}, {11, 10}}, false, 0, 0},
        {"on a room's side", 10, 10, {{9, 10}, {10, 9}, {10, 11}}, false, 0, 0},
        {"nothing open", 10, 10, {}, false, 0, 0},
        {"only a diagonal open", 10, 10, {{11, 11}}, false, 0, 0},
        {"already open", 10, 10, {{10, 10}, {11, 10}}, false, 0, 0},
        {"top row", 0, 10, {{1, 10}}, false, 0, 0},
        {"first inner row", 1, 10, {{2, 10}}, true, -1, 0},
        {"last inner row", 62, 10, {{61, 10}}, true, 1, 0},
        {"bottom row", 63, 10, {{62, 10}}, false, 0, 0},
        {"left column", 10, 0, {{10, 1}}, false, 0, 0},
        {"right column", 10, 63, {{10, 62}}, false, 0, 0},
        {"last inner column", 10, 62, {{10, 61}}, true, 0, 1},
    };
    for (const Case& c : cases) {
        auto g = solidRock();
        for (const Open& o : c.open) g->grid[o.r][o.c] = 1;
        // 7 is no possible step, so a door reported without setting its direction fails the
        // comparison below. After a refusal the two values are not checked.
        int dRow = 7;
        int dCol = 7;
        const bool door = g->IsWall(c.row, c.col, dRow, dCol);
        EXPECT_EQ(door, c.door) << c.name;
        if (door && c.door) {
            EXPECT_EQ(dRow, c.dRow) << c.name;
            EXPECT_EQ(dCol, c.dCol) << c.name;
        }
    }
}

// The range is half-open: 10,10 to 15,17 ends with cell 14,16, so floor there blocks it while
// floor at 15,17 does not. Row and column 0 are refused, but a range may end at 64 and so take in
// row or column 63. CanAdd alone therefore does not keep the far border solid, which the last test
// demands of finished mazes.
TEST(MazeGenerator, FreeSpaceIsAllRockInsideTheOuterRing) {
    struct Case {
        const char* name;
        int r1, c1, r2, c2;
        int openRow, openCol;  // -1: nothing open
        bool free;
    } cases[] = {
        {"rock in the middle", 10, 10, 15, 17, -1, -1, true},
        {"open cell inside", 10, 10, 15, 17, 14, 16, false},
        {"open cell just past the end", 10, 10, 15, 17, 15, 17, true},
        {"open cell just before the start", 10, 10, 15, 17, 9, 10, true},
        {"reaches row 0", 0, 10, 5, 15, -1, -1, false},
        {"reaches column 0", 10, 0, 15, 5, -1, -1, false},
        {"ends on row 63", 58, 10, 64, 15, -1, -1, true},
        {"ends on column 63", 10, 58, 15, 64, -1, -1, true},
        {"past row 63", 59, 10, 65, 15, -1, -1, false},
        {"past column 63", 10, 59, 15, 65, -1, -1, false},
        {"starts on row and column 1", 1, 1, 4, 4, -1, -1, true},
    };
    for (const Case& c : cases) {
        auto g = solidRock();
        if (c.openRow >= 0) g->grid[c.openRow][c.openCol] = 1;
        EXPECT_EQ(g->CanAdd(c.r1, c.c1, c.r2, c.c2), c.free) << c.name;
    }
}

// Cells reachable from the starting room through open cells, four ways.
std::vector<bool> reachableFromStart(const MazeGenerator& g) {
    std::vector<bool> seen(N * N, false);
    // Cells are numbered row * N + column, so the start is 47 * 64 + 47 = 3055, and division and
    // remainder by N give 47 and 47 back. It is taken to be floor without a look, which the caller
    // asserts beforehand.
    std::vector<int> stack{47 * N + 47};
    seen[47 * N + 47] = true;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        for (const auto& s : steps) {
            const int r = at / N + s[0];
            const int c = at % N + s[1];
            // The bounds come first because column -1 would otherwise index the last cell of the
            // row above. Cells are marked when pushed, not when popped, so none enters the stack
            // twice.
            if (r < 0 || r >= N || c < 0 || c >= N || seen[r * N + c] || g.grid[r][c] == 0) continue;
            seen[r * N + c] = true;
            stack.push_back(r * N + c);
        }
    }
    return seen;
}

// Rock reachable from the grid's corner, eight ways. Rock it cannot reach is
// enclosed by a ring of floor, which only a loop of rooms and corridors makes.
std::vector<bool> rockReachableFromOutside(const MazeGenerator& g) {
    std::vector<bool> seen(N * N, false);
    std::vector<int> stack{0};
    seen[0] = true;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        // Floor is joined four ways, so rock has to be joined eight ways. Walked four ways, rock
        // touching other rock only at a corner would count as enclosed with no ring of floor
        // around it. The step 0,0 needs no special case, as the cell is already seen.
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = at / N + dr;
                const int c = at % N + dc;
                if (r < 0 || r >= N || c < 0 || c >= N || seen[r * N + c] || g.grid[r][c] != 0) continue;
                seen[r * N + c] = true;
                stack.push_back(r * N + c);
            }
    }
    return seen;
}

TEST(MazeGenerator, EveryMazeIsATreeOfFeaturesInsideSolidBorders) {
    // The same indices serve for rows and columns. N - 2 is not among them, so floor may reach row
    // or column 62.
    const int ringRows[] = {0, 1, N - 1};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const auto g = generated(seed);
        SCOPED_TRACE(seed);

        for (int ring : ringRows)
            for (int i = 0; i < N; ++i) {
                ASSERT_EQ(g->grid[ring][i], 0) << "row " << ring << " col " << i;
                ASSERT_EQ(g->grid[i][ring], 0) << "col " << ring << " row " << i;
            }

        // The borders and this 6 by 6 starting room are asserted before the flood fills run,
        // because the fills start from cell 0,0 and cell 47,47. A failed ASSERT leaves the test,
        // so neither starts on the wrong kind of cell.
        for (int r = 47; r <= 52; ++r)
            for (int c = 47; c <= 52; ++c) ASSERT_EQ(g->grid[r][c], 1) << r << "," << c;

        // The two results together make the tree: all floor reached means nothing is cut off, and
        // all rock reached means no corridor closes a loop.
        const std::vector<bool> reached = reachableFromStart(*g);
        const std::vector<bool> outside = rockReachableFromOutside(*g);
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c) {
                const int v = g->grid[r][c];
                ASSERT_TRUE(v == 0 || v == 1) << r << "," << c;
                if (v == 1) {
                    ASSERT_TRUE(reached[r * N + c]) << "cut off: " << r << "," << c;
                } else {
                    ASSERT_TRUE(outside[r * N + c]) << "enclosed rock: " << r << "," << c;
                }
            }

        // Features keep a margin of rock, diagonals included: two open cells
        // never meet only at a corner.
        for (int r = 0; r + 1 < N; ++r)
            for (int c = 0; c + 1 < N; ++c) {
                // Each 2 by 2 window is a b over d e. It fails when one diagonal is floor and the
                // other rock, as in 1 0 over 0 1.
                const bool a = g->grid[r][c], b = g->grid[r][c + 1];
                const bool d = g->grid[r + 1][c], e = g->grid[r + 1][c + 1];
                ASSERT_FALSE(a && e && !b && !d) << "corner contact at " << r << "," << c;
                ASSERT_FALSE(b && d && !a && !e) << "corner contact at " << r << "," << c + 1;
            }

        const int open = openCells(*g);
        // Typically 1,700 to 1,800 of the 4,096 cells.
        EXPECT_GT(open, 1550);
        EXPECT_LT(open, 2050);
    }
}

}  // namespace
