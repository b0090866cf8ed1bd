#pragma once

#include "heroes/Projectile.h"

// The Mage's attack: starts half its size ahead of the hero and flies until it hits.
class Fireball : public Projectile {
public:
    static constexpr double kSpeed = 384.0;
    // Starts half its size ahead of the hero's centre.
    static constexpr int kStartDivisor = 2;

    Fireball(Player* owner, Orientation facing, int damage);
    Entity* clone() const override { return new Fireball(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }

protected:
    ALLEGRO_BITMAP* sheet() override;
};
