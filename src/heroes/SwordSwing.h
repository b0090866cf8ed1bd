#pragma once

#include "world/Entity.h"
#include "world/EntityLinks.h"

class Player;

// The Warrior's attack: the sword sweeps one full turn around its owner, starting
// on the side the hero faced, and strikes every monster it passes over. It follows
// the hero and ignores walls.
class SwordSwing : public Entity {
public:
    // Seconds one sweep lasts.
    static constexpr double kDuration = 0.25;

    // Not owned: the hero outlives its swing.
    Player* owner;
    Orientation facing;
    double elapsed = 0.0;
    int damage;

    SwordSwing(Player* owner, Orientation facing, int damage);
    Entity* clone() const override { return new SwordSwing(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }

    void relink(const EntityLinks& links) override { owner = links(owner); }
    void hashInto(StateHash& hash) const override;
    void collisionWith(Entity* other) override;
    void update(double dt, Map* map, const EntityList& entities) override;
    void render(const Camera& camera) override;
    bool isDead() override;

    // Radians turned so far, clockwise on the screen.
    double angle() const;
    // The box the sword covers now: 48 x 48 around a point 48 pixels from the owner.
    BoundingBox reach() const;
};
