#pragma once

#include <allegro5/allegro.h>

#include "heroes/Player.h"

// The quick hero: least health, two inventory slots, daggers thrown in quick succession.
class Rogue : public Player {
public:
    static constexpr int kHealth = 80;
    static constexpr int kDamage = 20;
    static constexpr int kSpeed = 330;
    static constexpr int kSlots = 2;
    static constexpr double kCooldown = 0.15;

    // Sheet: the hero, its hurt overlay and the dagger pointing up.
    static ALLEGRO_BITMAP* rogue;
    // Frames: standing, breathing, walking and lunging, each over its hurt rim.
    static ALLEGRO_BITMAP* rogueFrames;

    Rogue();
    Entity* clone() const override { return copySlots(new Rogue(*this)); }
    void assign(const Entity& same, const EntityLinks& links) override {
        assignHero(*this, static_cast<const Rogue&>(same), links);
    }
    void collisionWith(Entity* other) override;
    void render(const Camera& camera) override;
    std::string getName() override;
    void prepareAttack() override;
    void renderScreen(int x, int y) override;
};
