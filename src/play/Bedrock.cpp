#include "play/Bedrock.h"

#include <cmath>

#include "engine/Assets.h"
#include "world/Map.h"

ALLEGRO_BITMAP* Bedrock::rock = nullptr;

namespace {
const char* const kRockPath = "resources/graphics/rock.png";
}  // namespace

const TileSheet& Bedrock::framedRock() {
    static TileSheet framed;
    static bool made = false;
    if (!made && rock) {
        framed.make(rock, Map::kCellSize);
        made = true;
    }
    return framed;
}

void Bedrock::draw(ALLEGRO_COLOR tint, const BoundingBox& view, bool filtered) {
    // Cells of the view and one beyond on every side, as the maze itself draws them.
    const int firstCol = static_cast<int>(std::floor(view.getMinX() / Map::kCellSize)) - 1;
    const int lastCol = static_cast<int>(std::floor(view.getMaxX() / Map::kCellSize)) + 1;
    const int firstRow = static_cast<int>(std::floor(view.getMinY() / Map::kCellSize)) - 1;
    const int lastRow = static_cast<int>(std::floor(view.getMaxY() / Map::kCellSize)) + 1;
    // Most views lie wholly inside the maze: nothing to draw, nothing loaded.
    if (firstCol >= 0 && firstRow >= 0 && lastCol < Map::kCells && lastRow < Map::kCells) return;
    if (!Assets::load(rock, kRockPath)) return;

    const TileSheet* framed = filtered ? &framedRock() : nullptr;
    if (framed && !framed->ready()) framed = nullptr;
    // One rock beside another on every side.
    const int beside[TileSheet::kSides] = {0, 0, 0, 0};
    al_hold_bitmap_drawing(true);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = firstCol; col <= lastCol; ++col) {
            if (row >= 0 && row < Map::kCells && col >= 0 && col < Map::kCells) continue;
            const float x = static_cast<float>(Map::kCellSize * col - view.getMinX());
            const float y = static_cast<float>(Map::kCellSize * row - view.getMinY());
            if (framed) framed->draw(0, beside, tint, x, y);
            else al_draw_tinted_bitmap(rock, tint, x, y, 0);
        }
    al_hold_bitmap_drawing(false);
}
