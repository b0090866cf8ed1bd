#pragma once

#include <allegro5/allegro.h>

#include "heroes/Player.h"

// The sturdy hero: most health, the heaviest blow, a sword swung around itself.
class Warrior : public Player {
public:
    static constexpr int kHealth = 120;
    static constexpr int kDamage = 60;
    static constexpr int kSpeed = 310;
    static constexpr int kSlots = 1;
    static constexpr double kCooldown = 0.5;

    // Sheet: the hero, its hurt overlay, and the sword drawn for UP and for LEFT.
    static ALLEGRO_BITMAP* warrior;
    // Frames: standing, breathing, walking and lunging, each over its hurt rim.
    static ALLEGRO_BITMAP* warriorFrames;

    Warrior();
    Entity* clone() const override { return copySlots(new Warrior(*this)); }
    void assign(const Entity& same, const EntityLinks& links) override {
        assignHero(*this, static_cast<const Warrior&>(same), links);
    }
    void collisionWith(Entity* other) override;
    void render(const Camera& camera) override;
    std::string getName() override;
    void prepareAttack() override;
    void renderScreen(int x, int y) override;
};
