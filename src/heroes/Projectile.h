#pragma once

#include <allegro5/allegro.h>

#include "world/Entity.h"
#include "world/EntityLinks.h"

class Player;

// A thrown attack: flies straight the way its hero faced, is spent on the first
// monster it touches or on a wall. The fireball and the dagger differ only in
// their numbers, their sheet and the dagger's limited range.
class Projectile : public Entity {
public:
    // Not owned: the hero outlives what it throws.
    Player* owner;
    Orientation facing;
    int damage;
    Vector2D heading;
    double speed;
    bool dead = false;

    void relink(const EntityLinks& links) override { owner = links(owner); }
    void hashInto(StateHash& hash) const override;
    void collisionWith(Entity* other) override;
    void update(double dt, Map* map, const EntityList& entities) override;
    void render(const Camera& camera) override;
    bool isDead() override;
    // A 16 x 16 box: a projectile slips closer to wall corners than a hero.
    BoundingBox hasMapCollision(Map* map) override;
    // The 24 x 24 box that strikes monsters.
    BoundingBox hitBox() const;

protected:
    // Starts width / startDivisor (or height / startDivisor) pixels from the owner's
    // centre along the facing.
    Projectile(Player* owner, Orientation facing, int damage, int startDivisor, double speed);
    // Spends `distance` pixels of flight; true when the projectile falls here.
    virtual bool runsOut(double distance);
    // The sheet whose cell (1, 0) holds the projectile pointing up; null if missing.
    virtual ALLEGRO_BITMAP* sheet() = 0;
};
