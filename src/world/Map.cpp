#include "world/Map.h"

#include <cstring>

#include "world/Camera.h"
#include "engine/Assets.h"
#include "world/Entity.h"
#include "world/MazeGenerator.h"
#include "world/StateHash.h"

ALLEGRO_BITMAP* Map::tileset = nullptr;

namespace {

// Each tint channel is 96..223: never so dark the maze vanishes, never blinding.
constexpr int kTintBase = 96;
constexpr int kTintSpread = 128;

// 1 / kCellSize, so a world coordinate times this is a cell index.
constexpr double kPerCell = 0.015625;

int tintChannel(Random& random) { return kTintBase + random.draw() % kTintSpread; }
}  // namespace

Map::Map(unsigned seed) : random(seed) {
    MazeGenerator generator(random);
    generator.generateMaze();
    static_assert(sizeof(Grid) == sizeof generator.grid, "the map takes the generator's grid as it is");
    setGrid(generator.grid);

    // Separate statements: the channels are drawn red, green, blue, in that order.
    const int red = tintChannel(random);
    const int green = tintChannel(random);
    const int blue = tintChannel(random);
    tint = al_map_rgb(red, green, blue);
}

void Map::setGrid(const Grid& cells) {
    auto laid = std::make_shared<Maze>();
    std::memcpy(laid->cells, cells, sizeof(Grid));
    static_assert(sizeof(Grid) % sizeof(std::uint64_t) == 0, "the maze hashes as whole words");
    StateHash hash(nullptr, nullptr);
    hash.addBlock(laid->cells, sizeof(Grid));
    laid->digest = hash.result();
    maze = std::move(laid);
}

void Map::setCell(int row, int col, int value) {
    Grid cells;
    std::memcpy(cells, maze->cells, sizeof(Grid));
    cells[row][col] = value;
    setGrid(cells);
}

void Map::fill(int value) {
    Grid cells;
    for (auto& row : cells)
        for (int& cell : row) cell = value;
    setGrid(cells);
}

void Map::render(const Camera& camera) const {
    if (!Assets::load(tileset, kTilesetPath)) return;

    // The view plus one cell on every side; cells off the grid are skipped below.
    const BoundingBox view = camera.getBounds();
    const int firstCol = static_cast<int>(view.getMinX() * kPerCell) - 1;
    const int lastCol = static_cast<int>(view.getMaxX() * kPerCell) + 1;
    const int firstRow = static_cast<int>(view.getMinY() * kPerCell) - 1;
    const int lastRow = static_cast<int>(view.getMaxY() * kPerCell) + 1;

    // Every tile pixel is opaque, so a plain copy gives what blending would, for less work.
    ALLEGRO_STATE blending;
    al_store_state(&blending, ALLEGRO_STATE_BLENDER);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_hold_bitmap_drawing(true);
    for (int row = firstRow; row <= lastRow; ++row) {
        if (row < 0 || row >= kCells) continue;
        for (int col = firstCol; col <= lastCol; ++col) {
            if (col < 0 || col >= kCells) continue;
            const Vector2D screen = camera.toScreen(Vector2D(kCellSize * col, kCellSize * row));
            al_draw_tinted_scaled_bitmap(tileset, tint, 0, kCellSize * maze->cells[row][col], kCellSize, kCellSize,
                                         screen.x, screen.y, kCellSize, kCellSize, 0);
        }
    }
    al_hold_bitmap_drawing(false);
    al_restore_state(&blending);
}

void Map::positionInside(Entity* e) {
    // Retries until it lands on floor; the starting room is always open, so it ends.
    for (;;) {
        const int col = random.pick(kCells);
        const int row = random.pick(kCells);
        if (maze->cells[row][col] == kFloor) {
            e->position = Vector2D(kCellSize * col + kCellSize / 2, kCellSize * row + kCellSize / 2);
            return;
        }
    }
}
