// The maze must read at a glance in every game: the floor clearly darker than
// the wall whatever tint the map picks, measured on the tiles as the map draws them.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/Canvas.h"
#include "world/Camera.h"
#include "world/Map.h"

namespace {

constexpr int kCell = Map::kCellSize;
// The ends and three steps between of the range the map draws each channel from.
constexpr int kTintSteps[] = {96, 128, 160, 192, 223};
constexpr double kLeastGap = 18.0;

// CIE L* of an sRGB pixel.
double lightness(const Canvas::Rgba& c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

double meanLightness(const Canvas& canvas, int x0, int y0) {
    double sum = 0;
    for (int y = y0; y < y0 + kCell; ++y)
        for (int x = x0; x < x0 + kCell; ++x) sum += lightness(canvas.at(x, y));
    return sum / (kCell * kCell);
}

class MazeTiles : public testing::Test {
protected:
    void SetUp() override {
        map = std::make_unique<Map>();
        // Walls in the left half of the view, floor in the right.
        Map::Grid grid;
        for (int r = 0; r < Map::kCells; ++r)
            for (int c = 0; c < Map::kCells; ++c) grid[r][c] = c < 10 ? Map::kWall : Map::kFloor;
        map->setGrid(grid);
    }
    void TearDown() override {
        if (Map::tileset) al_destroy_bitmap(Map::tileset);
        Map::tileset = nullptr;
    }
    std::unique_ptr<Map> map;
    // The maze's corner at the screen's.
    const Camera camera{Vector2D(640, 360)};
};

TEST_F(MazeTiles, FloorIsClearlyDarkerThanTheWallAtEveryTint) {
    double smallest = 1e9;
    int worst[3] = {0, 0, 0};
    for (int r : kTintSteps)
        for (int g : kTintSteps)
            for (int b : kTintSteps) {
                map->tint = al_map_rgb(r, g, b);
                Canvas canvas(15 * kCell, 3 * kCell);  // enough for the two cells measured
                map->render(camera);
                ASSERT_NE(Map::tileset, nullptr);
                const double wall = meanLightness(canvas, 2 * kCell, 2 * kCell);
                const double floor = meanLightness(canvas, 14 * kCell, 2 * kCell);
                if (wall - floor < smallest) {
                    smallest = wall - floor;
                    worst[0] = r, worst[1] = g, worst[2] = b;
                }
            }
    EXPECT_GE(smallest, kLeastGap) << "at tint " << worst[0] << "," << worst[1] << "," << worst[2];
}

// A wall reads as raised when its lowest rows, the lip it stands on, are darker than its face.
TEST_F(MazeTiles, WallEndsInADarkerLip) {
    map->tint = al_map_rgb(160, 160, 160);
    Canvas canvas;
    map->render(camera);
    ASSERT_NE(Map::tileset, nullptr);
    auto rowLightness = [&](int y) {
        double sum = 0;
        for (int x = 0; x < kCell; ++x) sum += lightness(canvas.at(2 * kCell + x, 2 * kCell + y));
        return sum / kCell;
    };
    double face = 0;
    for (int y = 0; y < kCell / 2; ++y) face += rowLightness(y) / (kCell / 2);
    const double lip = (rowLightness(kCell - 1) + rowLightness(kCell - 2) + rowLightness(kCell - 3) +
                        rowLightness(kCell - 4)) / 4;
    EXPECT_GE(face - lip, kLeastGap);
}

}  // namespace
