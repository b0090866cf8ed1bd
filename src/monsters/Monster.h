#pragma once

#include <allegro5/allegro.h>

#include "heroes/Entity.h"
#include "monsters/MonsterState.h"

// Base of the nine monster kinds: hit points, contact damage, speed, weakness,
// the behaviour timers and the default idle/wander/chase behaviour.
class Monster : public Entity {
public:
    // Weakness of a monster that every hero's attacks can hurt.
    static constexpr int kAnyHero = -1;

    int health = 0;
    int damage = 0;
    int baseSpeed = 0;
    int speed = 0;
    int bounty = 0;
    // Not owned: the hero being chased.
    Entity* target = nullptr;
    int dx = 0;
    int dy = 0;
    double sightRange = 200.0;
    double attackRange = 36.0;
    double slowTimer = 0.0;
    double stateTimer = 0.0;
    double hurtTimer = 0.0;
    int weakness = kAnyHero;
    MonsterState state = IDLE;

    // The eight wander directions, down-left first, counter-clockwise on screen.
    static const int dxMoster[8];
    static const int dyMoster[8];
    static ALLEGRO_BITMAP* weaknessImg;

    Monster();

    void collisionWith(Entity* other) override;
    void update(double dt, Map* map, const EntityList& entities) override;
    bool isDead() override;

    virtual void artificialIntelligence(double dt, Map* map, const EntityList& entities);
    // The kind's hurt sound.
    virtual void playSound() = 0;

    void renderWeakness();
};
