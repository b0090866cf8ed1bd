#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <cstring>

#include "world/Entity.h"
#include "world/Map.h"
#include "world/MazeGenerator.h"
#include "world/Random.h"

namespace {

constexpr int N = Map::kCells;

// The least an entity can be, to be placed.
class Marker : public Entity {
public:
    void collisionWith(Entity*) override {}
    void update(double, Map*, const EntityList&) override {}
    Entity* clone() const override { return new Marker(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera&) override {}
};

struct Rgb {
    unsigned char r, g, b;
};

Rgb channels(ALLEGRO_COLOR c) {
    Rgb out{};
    al_unmap_rgb(c, &out.r, &out.g, &out.b);
    return out;
}

bool sameTint(ALLEGRO_COLOR a, ALLEGRO_COLOR b) {
    const Rgb x = channels(a);
    const Rgb y = channels(b);
    return x.r == y.r && x.g == y.g && x.b == y.b;
}

// The seed decides the whole maze: the same seed the same maze, tint and chance after;
// a map made without one is the map of seed 1.
TEST(MapTest, TheSeedDecidesMazeTintAndChance) {
    struct Case {
        const char* name;
        Map first;
        Map second;
        bool same;
    };
    const Case cases[] = {
        {"same seed", Map(777), Map(777), true},
        {"no seed is seed 1", Map(), Map(1), true},
        {"next seed", Map(777), Map(778), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sameGrid = std::memcmp(c.first.grid(), c.second.grid(), sizeof(Map::Grid)) == 0;
        EXPECT_EQ(sameGrid, c.same);
        EXPECT_EQ(c.first.gridDigest() == c.second.gridDigest(), c.same);
        EXPECT_EQ(c.first.random == c.second.random, c.same);
        if (c.same) {
            EXPECT_TRUE(sameTint(c.first.tint, c.second.tint));
        }
    }
}

// The whole setup of a game follows from the seed: the maze first, then the
// tint's three draws, red, green, blue; the map's chance goes on from there.
TEST(MapTest, TintFollowsTheMazeRedGreenBlue) {
    for (unsigned seed : {1u, 12345u, 4000000000u}) {
        SCOPED_TRACE(seed);
        const Map map(seed);

        Random random(seed);
        MazeGenerator generator(random);
        generator.generateMaze();
        EXPECT_EQ(std::memcmp(map.grid(), generator.grid, sizeof(Map::Grid)), 0);

        const int red = 96 + random.draw() % 128;
        const int green = 96 + random.draw() % 128;
        const int blue = 96 + random.draw() % 128;
        const Rgb tint = channels(map.tint);
        EXPECT_EQ(tint.r, red);
        EXPECT_EQ(tint.g, green);
        EXPECT_EQ(tint.b, blue);
        for (int channel : {tint.r, tint.g, tint.b}) {
            EXPECT_GE(channel, 96);
            EXPECT_LE(channel, 223);
        }
        EXPECT_TRUE(map.random == random);
    }
}

TEST(MapTest, PlacementLandsOnTheCentreOfAnOpenCell) {
    Map map;
    Marker marker;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        map.random = Random(seed);
        map.positionInside(&marker);
        const double x = marker.position.x;
        const double y = marker.position.y;
        const int col = static_cast<int>(x) / Map::kCellSize;
        const int row = static_cast<int>(y) / Map::kCellSize;
        ASSERT_EQ(x, col * 64 + 32) << "seed " << seed;
        ASSERT_EQ(y, row * 64 + 32) << "seed " << seed;
        ASSERT_TRUE(row >= 0 && row < N && col >= 0 && col < N) << "seed " << seed;
        ASSERT_EQ(map.grid()[row][col], Map::kFloor) << "seed " << seed;
    }
}

// Copies share their cells until one lays another: the others keep theirs.
TEST(MapTest, ACellLaidInOneCopyStaysInIt) {
    const Map original(777);
    Map copy = original;
    const Map untouched = copy;
    const int cell = original.grid()[20][31];
    copy.setCell(20, 31, cell ^ 1);

    EXPECT_EQ(copy.grid()[20][31], cell ^ 1);
    EXPECT_NE(copy.gridDigest(), original.gridDigest());
    for (const Map* kept : {&original, &untouched}) {
        EXPECT_EQ(kept->grid()[20][31], cell);
        EXPECT_EQ(kept->gridDigest(), Map(777).gridDigest());
    }
}

// Two mirror-image cells open: the first pair of draws lands on one of them,
// and which one says whether the column was drawn first.
TEST(MapTest, PlacementDrawsTheColumnBeforeTheRow) {
    Map map;
    unsigned seed = 1;
    int first = 0, second = 0;
    for (;; ++seed) {
        Random random(seed);
        first = random.pick(N);
        second = random.pick(N);
        if (first != second) break;
    }
    Map::Grid grid = {};
    grid[second][first] = Map::kFloor;
    grid[first][second] = Map::kFloor;
    map.setGrid(grid);

    Marker marker;
    map.random = Random(seed);
    map.positionInside(&marker);
    EXPECT_EQ(marker.position.x, first * 64 + 32);
    EXPECT_EQ(marker.position.y, second * 64 + 32);
}

}  // namespace
