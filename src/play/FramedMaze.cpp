#include "play/FramedMaze.h"

#include <algorithm>

#include "display/TileSheet.h"
#include "engine/Assets.h"
#include "world/Camera.h"
#include "world/Map.h"

namespace {

// Shared by every game, like a sprite: made from the maze's own tileset at the first
// filtered frame that finds it.
const TileSheet& sheet() {
    static TileSheet framed;
    static bool made = false;
    if (!made && Assets::load(Map::tileset, Map::kTilesetPath)) {
        framed.make(Map::tileset, Map::kCellSize);
        made = true;
    }
    return framed;
}

// The tile of a cell, or `otherwise` off the grid or for a cell the sheet has no tile for.
int tileAt(const Map& map, const TileSheet& tiles, int row, int col, int otherwise) {
    if (row < 0 || row >= Map::kCells || col < 0 || col >= Map::kCells) return otherwise;
    const int tile = map.grid()[row][col];
    return tile >= 0 && tile < tiles.count() ? tile : otherwise;
}

}  // namespace

bool FramedMaze::draw(const Map& map, const Camera& camera) {
    const TileSheet& tiles = sheet();
    if (!tiles.ready()) return false;

    // The view plus one cell on every side; cells off the grid are skipped below.
    const BoundingBox view = camera.getBounds();
    const int firstCol = static_cast<int>(view.getMinX() / Map::kCellSize) - 1;
    const int lastCol = static_cast<int>(view.getMaxX() / Map::kCellSize) + 1;
    const int firstRow = static_cast<int>(view.getMinY() / Map::kCellSize) - 1;
    const int lastRow = static_cast<int>(view.getMaxY() / Map::kCellSize) + 1;

    // Every tile pixel is opaque, so a plain copy gives what blending would, for less work.
    ALLEGRO_STATE blending;
    al_store_state(&blending, ALLEGRO_STATE_BLENDER);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_hold_bitmap_drawing(true);
    for (int row = std::max(firstRow, 0); row <= lastRow && row < Map::kCells; ++row)
        for (int col = std::max(firstCol, 0); col <= lastCol && col < Map::kCells; ++col) {
            const int tile = tileAt(map, tiles, row, col, -1);
            if (tile < 0) continue;
            // Past the maze's edge lies rock, not a tile: the edge tile frames itself there.
            const int beside[TileSheet::kSides] = {
                tileAt(map, tiles, row, col - 1, tile), tileAt(map, tiles, row, col + 1, tile),
                tileAt(map, tiles, row - 1, col, tile), tileAt(map, tiles, row + 1, col, tile)};
            const Vector2D screen = camera.toScreen(Vector2D(Map::kCellSize * col, Map::kCellSize * row));
            tiles.draw(tile, beside, map.tint, static_cast<float>(screen.x), static_cast<float>(screen.y));
        }
    al_hold_bitmap_drawing(false);
    al_restore_state(&blending);
    return true;
}
