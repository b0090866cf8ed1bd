#include "heroes/SwordSwing.h"

#include "world/StateHash.h"
#include "heroes/EntityLinks.h"
#include <allegro5/allegro.h>

#include <cmath>

#include "world/Camera.h"
#include "engine/Assets.h"
#include "heroes/Player.h"
#include "heroes/Strike.h"
#include "heroes/Warrior.h"

namespace {
// One full turn as the sweep counts it: 6.28, a hair short of 2 pi.
constexpr double kFullTurn = 6.28;
}  // namespace

SwordSwing::SwordSwing(Player* owner, Orientation facing, int damage) : owner(owner), facing(facing), damage(damage) {
    type = kAttack;
    width = kSize;
    height = kSize;
}

void SwordSwing::collisionWith(Entity* other) { Strike::land(*owner, damage, other); }

double SwordSwing::angle() const {
    // 0 at the start of the sweep, 1 at its end.
    const double t = elapsed / kDuration;
    return t * kFullTurn;
}

BoundingBox SwordSwing::reach() const {
    const Vector2D base = unitVector(facing);
    const double a = angle();
    const Vector2D turned(base.x * std::cos(a) - base.y * std::sin(a), base.x * std::sin(a) + base.y * std::cos(a));
    const Vector2D centre = owner->position.add(turned.mult(width));
    return BoundingBox(static_cast<int>(centre.x - width / 2), static_cast<int>(centre.y - height / 2), width, height);
}

void SwordSwing::update(double dt, Map*, const EntityList& entities) {
    elapsed += dt;
    if (elapsed > kDuration) elapsed = kDuration;
    const BoundingBox sword = reach();
    // Every monster under the blade, not only the first; their hurt flash keeps one
    // swing from striking the same monster twice.
    for (Entity* e : entities) {
        if (e->type == kMonster && sword.intersects(e->entityBox())) collisionWith(e);
    }
}

void SwordSwing::render(const Camera& camera) {
    ALLEGRO_BITMAP* sheet = Assets::load(Warrior::warrior, "resources/graphics/warrior.png");
    if (!sheet) return;
    const Vector2D s = camera.toScreen(owner->position);
    const int w = width;
    const int h = height;
    // The sword cells sit in the sheet's second column; the pivot is the hero's centre,
    // outside the cell, so the blade is drawn beside the hero and turns around it.
    int sy = 0, cx = 0, cy = 0, flags = 0;
    switch (facing) {
        case UP: sy = 0; cx = w / 2; cy = 3 * h / 2; flags = 0; break;
        case DOWN: sy = 0; cx = w / 2; cy = -(h / 2); flags = ALLEGRO_FLIP_VERTICAL; break;
        case LEFT: sy = h; cx = 3 * w / 2; cy = h / 2; flags = 0; break;
        case RIGHT: sy = h; cx = -(w / 2); cy = h / 2; flags = ALLEGRO_FLIP_HORIZONTAL; break;
    }
    al_draw_tinted_scaled_rotated_bitmap_region(sheet, w, sy, w, h, al_map_rgb(255, 255, 255), cx, cy, s.x, s.y, 1.0,
                                                1.0, angle(), flags);
}

bool SwordSwing::isDead() { return elapsed >= kDuration; }

void SwordSwing::relink(const EntityLinks& links) { owner = links(owner); }

void SwordSwing::hashInto(StateHash& hash) const {
    Entity::hashInto(hash);
    hash.addLink(owner);
    hash.add(static_cast<int>(facing));
    hash.add(elapsed);
    hash.add(damage);
}
