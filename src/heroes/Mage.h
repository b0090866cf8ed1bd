#pragma once

#include <allegro5/allegro.h>

#include "heroes/Player.h"

// The middle hero: throws fireballs that fly until they hit.
class Mage : public Player {
public:
    static constexpr int kHealth = 100;
    static constexpr int kDamage = 40;
    static constexpr int kSpeed = 300;
    static constexpr int kSlots = 1;
    static constexpr double kCooldown = 0.5;

    // Sheet: the hero, its hurt overlay and the fireball pointing up.
    static ALLEGRO_BITMAP* mage;
    // Frames: standing, breathing, walking and lunging, each over its hurt rim.
    static ALLEGRO_BITMAP* mageFrames;

    Mage();
    Entity* clone() const override { return copySlots(new Mage(*this)); }
    void assign(const Entity& same, const EntityLinks& links) override {
        assignHero(*this, static_cast<const Mage&>(same), links);
    }
    void collisionWith(Entity* other) override;
    void render(const Camera& camera) override;
    std::string getName() override;
    void prepareAttack() override;
    void renderScreen(int x, int y) override;
};
