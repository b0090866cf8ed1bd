#include "heroes/SwordSwing.h"

#include "world/StateHash.h"
#include <allegro5/allegro.h>

#include "world/Camera.h"
#include "engine/Assets.h"
#include "heroes/Player.h"
#include "heroes/Strike.h"
#include "heroes/Warrior.h"

namespace {
// One full turn as the sweep counts it: 6.28, a hair short of 2 pi.
constexpr double kFullTurn = 6.28;
constexpr double kPi = 3.14159265358979323846;

// The blade's direction at every moment a game's steps of 1/60 s reach: cos and sin
// of the angle, exactly as the C library gave them on the machine the game was made
// on. A library's last bit may differ between machines; a table cannot.
struct Turn {
    double elapsed;
    double cos;
    double sin;
};
constexpr Turn kTurns[] = {
    {0x0p+0, 0x1p+0, 0x0p+0},
    {0x1.1111111111111p-6, 0x1.d3c78c6984b18p-1, 0x1.a04cb6ac8824cp-2},
    {0x1.1111111111111p-5, 0x1.56c1a5d4932f8p-1, 0x1.7c58389a23cf3p-1},
    {0x1.999999999999ap-5, 0x1.3d0dc340b3a68p-2, 0x1.e6d70d1bef5b2p-1},
    {0x1.1111111111111p-4, -0x1.a8b03384865b7p-4, 0x1.fd3d908148433p-1},
    {0x1.5555555555555p-4, -0x1.ff0ee13941129p-2, 0x1.bbad33aacd329p-1},
    {0x1.9999999999999p-4, -0x1.9dd53a6d1665dp-1, 0x1.2d793bbc0e1ap-1},
    {0x1.dddddddddddddp-4, -0x1.f4a71cb3f9084p-1, 0x1.acc7cb94fd77fp-3},
    {0x1.1111111111111p-3, -0x1.f4fddf7048897p-1, -0x1.a6663c122daecp-3},
    {0x1.3333333333333p-3, -0x1.9eca8607e1933p-1, -0x1.2c2763143729ep-1},
    {0x1.5555555555555p-3, -0x1.00f0e6000173cp-1, -0x1.badc41f89bd7fp-1},
    {0x1.7777777777777p-3, -0x1.b5a9add486c61p-4, -0x1.fd119d629359ep-1},
    {0x1.9999999999999p-3, 0x1.39f3603c8242ap-2, -0x1.e757b00b04bfp-1},
    {0x1.bbbbbbbbbbbbbp-3, 0x1.558b0e32e9448p-1, -0x1.7d6f393832b7ap-1},
    {0x1.dddddddddddddp-3, 0x1.d31d35357acefp-1, -0x1.a34710040c29bp-2},
    {0x1.fffffffffffffp-3, 0x1.ffff55c68488ep-1, -0x1.a180fe0f105a7p-9},
    {0x1p-2, 0x1.ffff55c68488ep-1, -0x1.a180fe0f0fda7p-9},
};

// Any other moment (steps of another length): a power series in plain arithmetic,
// the same on every machine, within a few units of the last place.
void turnBy(double a, double& c, double& s) {
    while (a > kPi) a -= 2 * kPi;
    const double a2 = a * a;
    double term = a;
    s = 0.0;
    for (int n = 1; n < 40; n += 2) {
        s += term;
        term = -term * a2 / ((n + 1) * (n + 2));
    }
    term = 1.0;
    c = 0.0;
    for (int n = 0; n < 40; n += 2) {
        c += term;
        term = -term * a2 / ((n + 1) * (n + 2));
    }
}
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
    double c = 0.0;
    double s = 0.0;
    const Turn* turn = nullptr;
    for (const Turn& t : kTurns)
        if (t.elapsed == elapsed) turn = &t;
    if (turn) {
        c = turn->cos;
        s = turn->sin;
    } else {
        turnBy(angle(), c, s);
    }
    const Vector2D turned(base.x * c - base.y * s, base.x * s + base.y * c);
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

void SwordSwing::hashInto(StateHash& hash) const {
    Entity::hashInto(hash);
    hash.addLink(owner);
    hash.add(static_cast<int>(facing));
    hash.add(elapsed);
    hash.add(damage);
}
