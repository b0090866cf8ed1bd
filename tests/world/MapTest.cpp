#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "display/Window.h"
#include "heroes/Entity.h"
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
    void render(double) override {}
};

struct Rgb {
    unsigned char r, g, b;
};

Rgb channels(ALLEGRO_COLOR c) {
    Rgb out{};
    al_unmap_rgb(c, &out.r, &out.g, &out.b);
    return out;
}

class MapTest : public testing::Test {
protected:
    void SetUp() override {
        Window::getInstance()->setSize(1280, 720);
        saved = Window::getInstance()->position;
    }
    void TearDown() override { Window::getInstance()->position = saved; }

    // Makes two maps inside one tick of the clock (the maze is seeded from it),
    // and gives that second back.
    std::time_t twoMapsInOneSecond(std::unique_ptr<Map>& first, std::unique_ptr<Map>& second) {
        for (;;) {
            const std::time_t before = std::time(nullptr);
            first = std::make_unique<Map>();
            second = std::make_unique<Map>();
            if (std::time(nullptr) == before) return before;
        }
    }

    Vector2D saved;
};

TEST_F(MapTest, MapsMadeInTheSameSecondAreTheSame) {
    std::unique_ptr<Map> first, second;
    twoMapsInOneSecond(first, second);
    EXPECT_EQ(std::memcmp(first->grid, second->grid, sizeof first->grid), 0);
    const Rgb a = channels(first->tint);
    const Rgb b = channels(second->tint);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
}

// The whole setup of a game follows from the clock: the maze first, then the
// tint's three draws, red, green, blue.
TEST_F(MapTest, TintFollowsTheMazeRedGreenBlue) {
    std::unique_ptr<Map> map, unused;
    const std::time_t second = twoMapsInOneSecond(map, unused);

    MazeGenerator generator;
    std::srand(static_cast<unsigned>(second));
    generator.generateMaze();
    EXPECT_EQ(std::memcmp(map->grid, generator.grid, sizeof map->grid), 0);

    const int red = 96 + Random::draw() % 128;
    const int green = 96 + Random::draw() % 128;
    const int blue = 96 + Random::draw() % 128;
    const Rgb tint = channels(map->tint);
    EXPECT_EQ(tint.r, red);
    EXPECT_EQ(tint.g, green);
    EXPECT_EQ(tint.b, blue);
    for (int channel : {tint.r, tint.g, tint.b}) {
        EXPECT_GE(channel, 96);
        EXPECT_LE(channel, 223);
    }
}

TEST_F(MapTest, NewMapRecentresTheView) {
    Window::getInstance()->position = Vector2D(3001.5, 77.25);
    Map map;
    EXPECT_EQ(Window::getInstance()->position.x, 640.0);
    EXPECT_EQ(Window::getInstance()->position.y, 360.0);
}

TEST_F(MapTest, PlacementLandsOnTheCentreOfAnOpenCell) {
    Map map;
    Marker marker;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::srand(seed);
        map.positionInside(&marker);
        const double x = marker.position.x;
        const double y = marker.position.y;
        const int col = static_cast<int>(x) / Map::kCellSize;
        const int row = static_cast<int>(y) / Map::kCellSize;
        ASSERT_EQ(x, col * 64 + 32) << "seed " << seed;
        ASSERT_EQ(y, row * 64 + 32) << "seed " << seed;
        ASSERT_TRUE(row >= 0 && row < N && col >= 0 && col < N) << "seed " << seed;
        ASSERT_EQ(map.grid[row][col], Map::kFloor) << "seed " << seed;
    }
}

// Two mirror-image cells open: the first pair of draws lands on one of them,
// and which one says whether the column was drawn first.
TEST_F(MapTest, PlacementDrawsTheColumnBeforeTheRow) {
    Map map;
    unsigned seed = 1;
    int first = 0, second = 0;
    for (;; ++seed) {
        std::srand(seed);
        first = Random::pick(N);
        second = Random::pick(N);
        if (first != second) break;
    }
    std::memset(map.grid, 0, sizeof map.grid);
    map.grid[second][first] = Map::kFloor;
    map.grid[first][second] = Map::kFloor;

    Marker marker;
    std::srand(seed);
    map.positionInside(&marker);
    EXPECT_EQ(marker.position.x, first * 64 + 32);
    EXPECT_EQ(marker.position.y, second * 64 + 32);
}

}  // namespace
