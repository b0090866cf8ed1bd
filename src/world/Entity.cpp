/*
 * Finds what an entity's box overlaps, walls near its centre or other entities in list order, and
 * works out where a blocked centre must move.
 */
#include "world/Entity.h"

#include "world/StateHash.h"
#include "world/Map.h"

namespace {
// World pixels to cells: one cell is 64 pixels.
constexpr double kCellsPerPixel = 0.015625;
}  // namespace

BoundingBox Entity::hasMapCollision(Map* map) { return firstWallHit(map, entityBox()); }

BoundingBox Entity::firstWallHit(const Map* map, const BoundingBox& box) const {
    // A 48-pixel box reaches about 24 pixels from its centre, so the neighbouring 64-pixel cells
    // suffice.
    const int col = static_cast<int>(position.x * kCellsPerPixel);
    const int row = static_cast<int>(position.y * kCellsPerPixel);
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            // Cells outside the grid lie outside the world and cannot be touched.
            if (r < 0 || r >= Map::kCells || c < 0 || c >= Map::kCells) continue;
            if (map->grid()[r][c] != Map::kWall) continue;
            const BoundingBox cell(c * Map::kCellSize, r * Map::kCellSize, Map::kCellSize, Map::kCellSize);
            if (box.intersects(cell)) return cell;
        }
    }
    // No real cell has zero size, so this differs even from cell (0, 0).
    return BoundingBox(0, 0, 0, 0);
}

double Entity::pushedOut(double centre, int halfExtent, double wallMin, double wallMax, bool cameForward) {
    // Centre 100, half extent 24, wall at 120: the overlap is 4, so the centre goes to 95 and the
    // edge to 119.
    if (cameForward) return centre - static_cast<int>(centre + halfExtent - wallMin) - 1;
    return centre + static_cast<int>(wallMax - (centre - halfExtent)) + 1;
}

Entity* Entity::hasEntityCollision(const EntityList& entities) const {
    const BoundingBox mine = entityBox();
    for (Entity* e : entities) {
        if (mine.intersects(e->entityBox())) return e;
    }
    return nullptr;
}

Entity* Entity::heroTouching(const EntityList& entities) const {
    const BoundingBox mine = entityBox();
    for (Entity* e : entities) {
        // A hero listed after any other kind would be missed.
        if (e->type != kHero) break;
        if (mine.intersects(e->entityBox())) return e;
    }
    return nullptr;
}

