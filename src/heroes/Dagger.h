#pragma once

#include "heroes/Projectile.h"

// The Rogue's attack: starts a full size ahead of the hero, flies faster than a
// fireball and falls after 100 pixels.
class Dagger : public Projectile {
public:
    static constexpr double kSpeed = 512.0;
    static constexpr double kRange = 100.0;
    // Starts its full size ahead of the hero's centre.
    static constexpr int kStartDivisor = 1;

    // Pixels of flight left.
    double range = kRange;

    Dagger(Player* owner, Orientation facing, int damage);
    Entity* clone() const override { return new Dagger(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }

    void hashInto(StateHash& hash) const override;

protected:
    bool runsOut(double distance) override;
    ALLEGRO_BITMAP* sheet() override;
};
