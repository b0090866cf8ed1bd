#include <gtest/gtest.h>

#include <string>

#include "display/GameSize.h"
#include "play/Bedrock.h"
#include "support/Canvas.h"
#include "world/Map.h"

namespace {

using Rgba = Canvas::Rgba;

constexpr int kWidth = kGameWidth, kHeight = kGameHeight;
constexpr int kMazeSide = Map::kCells * Map::kCellSize;

struct EdgeCase {
    const char* name;
    int left, top;  // the view's corner in the world
};

// Wherever the view reaches past the maze, rock in the maze's tint fills it to the screen's
// edge; over the maze itself it draws nothing, for the tiles to cover.
TEST(Bedrock, FillsEveryPixelBeyondTheMazeInItsTintAndNothingOverIt) {
    const EdgeCase cases[] = {
        {"inside", 1000, 1000},
        {"top left corner", -300, -200},
        {"left edge", -70, 1500},
        {"bottom right corner", kMazeSide - 1000, kMazeSide - 500},
        {"a fraction past the top", 2000, -1},
    };
    const ALLEGRO_COLOR tint = al_map_rgb(220, 160, 100);
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(kWidth, kHeight);
        Bedrock::draw(tint, BoundingBox(c.left, c.top, kWidth, kHeight));
        int wrong = 0;
        for (int y = 0; y < kHeight; y += 3)
            for (int x = 0; x < kWidth; x += 3) {
                const int worldX = c.left + x, worldY = c.top + y;
                const bool beyond = worldX < 0 || worldY < 0 || worldX >= kMazeSide || worldY >= kMazeSide;
                const Rgba p = canvas.at(x, y);
                // The rock is greys: the tint shows as red over green over blue.
                const bool rock = p.r > p.g && p.g > p.b;
                if (beyond != rock || (!beyond && !canvas.isBlack(x, y))) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
