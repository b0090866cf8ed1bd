/*
 * Flies a thrown attack in a straight line until its range, a monster or a wall ends it. Each
 * update moves first and then tests those three in that order; the first that applies sets dead,
 * which isDead reports. Blows go through Strike::land, so the slowing, the immunity and the bounty
 * are decided there, not here.
 */
#include "heroes/Projectile.h"

#include "world/StateHash.h"
#include "world/Camera.h"
#include "heroes/Player.h"
#include "heroes/Strike.h"

namespace {
// Clockwise turn from the sheet's upward pose, by facing (UP, LEFT, RIGHT, DOWN).
constexpr double kAngles[] = {0.0, 4.71, 1.57, 3.14};
}  // namespace

Projectile::Projectile(Player* owner, Orientation facing, int damage, int startDivisor, double speed)
    : owner(owner), facing(facing), damage(damage), heading(unitVector(facing)), speed(speed) {
    type = kAttack;
    width = kSize;
    height = kSize;
    // At a size of 48, a divisor of 2 starts the centre 24 pixels ahead and a divisor of 1 starts
    // it 48 ahead.
    const Vector2D start(heading.x * (width / startDivisor), heading.y * (height / startDivisor));
    position = owner->position.add(start);
}

void Projectile::collisionWith(Entity* other) { Strike::land(*owner, damage, other); }

bool Projectile::runsOut(double) { return false; }

BoundingBox Projectile::hitBox() const { return boxAround(width / 4, height / 4, width / 2, height / 2); }

BoundingBox Projectile::hasMapCollision(Map* map) {
    return firstWallHit(map, boxAround(width / 6, height / 6, width / 3, height / 3));
}

void Projectile::update(double dt, Map* map, const EntityList& entities) {
    const double distance = dt * speed;
    position = position.add(heading.mult(distance));
    // A flight that ends in this step strikes nothing, even a monster at the new position.
    if (runsOut(distance)) {
        dead = true;
        return;
    }
    // Monsters are tested before walls, so one touched in the same step as a wall is still struck.
    const BoundingBox hit = hitBox();
    for (Entity* e : entities) {
        if (e->type == kMonster && hit.intersects(e->entityBox())) {
            // Spent on the first monster, even one it cannot hurt.
            dead = true;
            collisionWith(e);
            return;
        }
    }
    const BoundingBox wall = hasMapCollision(map);
    if (wall.getMaxX() - wall.getMinX() > 0 || wall.getMaxY() - wall.getMinY() != 0) dead = true;
}

void Projectile::render(const Camera& camera) {
    ALLEGRO_BITMAP* bitmap = sheet();
    if (!bitmap) return;
    const Vector2D s = camera.toScreen(position);
    // The facing's enum value indexes kAngles, so both must keep the same order: LEFT is 1 and
    // picks 4.71, three quarter turns.
    al_draw_tinted_scaled_rotated_bitmap_region(bitmap, width, 0, width, height, al_map_rgb(255, 255, 255), width / 2,
                                                height / 2, s.x, s.y, 1.0, 1.0, kAngles[facing], 0);
}

bool Projectile::isDead() { return dead; }

void Projectile::hashInto(StateHash& hash) const {
    Entity::hashInto(hash);
    hash.addLink(owner);
    hash.add(static_cast<int>(facing));
    hash.add(damage);
    hash.add(heading);
    hash.add(speed);
    hash.add(dead);
}
