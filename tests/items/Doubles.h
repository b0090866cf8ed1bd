/*
 * Supplies a hero, a monster and an attack that tests can build at a chosen place, with the
 * required overrides filled in and drawing left empty. Copying still does real work: clone returns
 * a new object, and assign goes through the assignHero or assignKind helper. soundsOf turns the
 * cues left in the entities' sounds lists into paths a test can compare.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "world/Entity.h"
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
    Entity* clone() const override { return copySlots(new TestHero(*this)); }
    void assign(const Entity& same, const EntityLinks& links) override {
        // The cast is unchecked, so same must be a TestHero.
        assignHero(*this, static_cast<const TestHero&>(same), links);
    }
    void collisionWith(Entity*) override {}
    void render(const Camera&) override {}
    std::string getName() override { return "Test"; }
    void prepareAttack() override {}
    void renderScreen(int, int) override {}
};

class TestMonster : public Monster {
public:
    explicit TestMonster(Vector2D at) { position = at; }
    Entity* clone() const override { return new TestMonster(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera&) override {}
    void playSound() override {}
};

class TestAttack : public Entity {
public:
    explicit TestAttack(Vector2D at) {
        type = kAttack;
        position = at;
    }
    void collisionWith(Entity*) override {}
    Entity* clone() const override { return new TestAttack(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    // Does nothing, so the attack stays where it was put.
    void update(double, Map*, const EntityList&) override {}
    void render(const Camera&) override {}
};

// The files of the sounds the entities have made so far, each one's in order.
inline std::vector<std::string> soundsOf(std::initializer_list<const Entity*> entities) {
    std::vector<std::string> paths;
    // The order is that of the arguments, then of each one's cues. Repeats are kept, and the
    // pointers must not be null.
    for (const Entity* e : entities)
        for (const SoundCue& cue : e->sounds) paths.push_back(cue.path);
    return paths;
}
