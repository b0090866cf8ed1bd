#pragma once

#include <string>

#include "heroes/Entity.h"
#include "heroes/Player.h"
#include "monsters/Monster.h"

// A hero with its class values set by hand; a Rogue-like one gets two slots.
class TestHero : public Player {
public:
    explicit TestHero(int cls, Vector2D at = Vector2D(500, 500)) {
        classId = cls;
        slotCount = cls == kRogue ? 2 : 1;
        health = 100;
        shownHealth = 100;
        maxHealth = 100;
        speed = 200;
        attackDamage = 10;
        position = at;
    }
    void collisionWith(Entity*) override {}
    void render(double) override {}
    std::string getName() override { return "Test"; }
    void prepareAttack() override {}
    void renderScreen(int, int) override {}
};

class TestMonster : public Monster {
public:
    explicit TestMonster(Vector2D at) { position = at; }
    void render(double) override {}
    void playSound() override {}
};

class TestAttack : public Entity {
public:
    explicit TestAttack(Vector2D at) {
        type = kAttack;
        position = at;
    }
    void collisionWith(Entity*) override {}
    void update(double, Map*, const EntityList&) override {}
    void render(double) override {}
};
