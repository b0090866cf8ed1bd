/*
 * Gives a default-behaviour monster its own wall test. Monster::moveBy calls hasMapCollision once
 * per axis, so overriding it changes wandering and chasing alike.
 */
#include "monsters/Ghost.h"

#include "world/Map.h"

ALLEGRO_BITMAP* Ghost::ghost = nullptr;
ALLEGRO_SAMPLE* Ghost::sound = nullptr;

namespace {
constexpr int kHealth = 60;
constexpr int kDamage = 20;
constexpr int kSpeed = 192;
constexpr int kBounty = 2;
constexpr int kDeathCell = 0;
// Against the burst speed of 100, a steady -300 stops a speck after 0.33 s.
constexpr double kBurstBrake = -300.0;
constexpr double kBurstTime = 0.5;
}  // namespace

Ghost::Ghost() { setNumbers(kHealth, kDamage, kSpeed, kAnyHero, kBounty); }

void Ghost::render(const Camera& camera) { renderSheet(camera, ghost, "resources/graphics/ghost-frames.png"); }

// Its specks slow down, turn and fall back through the spot where it vanished.
ParticleSystem* Ghost::getDeathParticles(Random& random) { return deathBurst(random, kDeathCell, kBurstBrake, kBurstTime); }

void Ghost::playSound() { playKindSound(sound, "resources/sound/ghost.wav"); }

BoundingBox Ghost::hasMapCollision(Map*) {
    const BoundingBox mine = entityBox();
    const int col = static_cast<int>(position.x / Map::kCellSize);
    const int row = static_cast<int>(position.y / Map::kCellSize);
    const int last = Map::kCells - 1;
    // The nine cells around the centre suffice while the ghost is no bigger than a cell. From
    // column 1, row 5, only column 0 in rows 4 to 6 is tested.
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            if (c != 0 && c != last && r != 0 && r != last) continue;
            const BoundingBox cell(c * Map::kCellSize, r * Map::kCellSize, Map::kCellSize, Map::kCellSize);
            if (mine.intersects(cell)) return cell;
        }
    }
    // Zero width and height tell moveBy that nothing was hit.
    return BoundingBox(0, 0, 0, 0);
}
