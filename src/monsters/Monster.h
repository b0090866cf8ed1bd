#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "world/Entity.h"
#include "world/EntityLinks.h"
#include "monsters/MonsterState.h"

class Random;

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
    // Every kind's, over its own cry, when a blow kills it.
    static ALLEGRO_SAMPLE* killSound;

    Monster();

    void relink(const EntityLinks& links) override { target = links(target); }
    void hashInto(StateHash& hash) const override;
    void collisionWith(Entity* other) override;
    void update(double dt, Map* map, const EntityList& entities) override;
    bool isDead() override;

    virtual void artificialIntelligence(double dt, Map* map, const EntityList& entities);
    // The kind's hurt sound.
    virtual void playSound() = 0;
    void playKillSound();

    void renderWeakness(const Camera& camera);

    // Frame sheet columns: standing and its breath, then four steps of a walk.
    static constexpr int kBreathColumn = 0;
    static constexpr int kWalkColumn = 2;
    static constexpr int kWalkFrames = 4;
    // The frame it is drawn in, from what it does: walking while it wanders, chases or
    // charges (at a pace that follows its speed, in step even when pressed into a wall),
    // else breathing. Each monster keeps its own phase. Reads, never writes.
    int frameColumn(int step) const;

protected:
    static constexpr int kDirections = 8;
    // How long a decision holds.
    static constexpr double kIdleTime = 1.0;
    static constexpr double kWanderTime = 2.0;
    // The death burst of every kind but the ghost's.
    static constexpr double kBurstAcceleration = 0.0;
    static constexpr double kBurstDuration = 0.3;

    // The kind's numbers, set once by its constructor.
    void setNumbers(int health, int damage, int baseSpeed, int weakness, int bounty);

    // Idle for 1 s or wander for 2 s, equal chance. A wander takes a second draw:
    // one of the eight directions, or with axesOnly one of left, up, right, down.
    void decideIdleOrWander(Random& random, bool axesOnly);
    // Sets the wander direction; the sprite faces the way it walks, and keeps
    // its facing on a purely vertical course.
    void headAlong(int stepX, int stepY);
    // Chase the last hero in sight, or stand still when it is within reach.
    void detectHeroes(const EntityList& entities);
    // The default action of the current state.
    void act(double dt, Map* map);
    Vector2D wanderStep(double dt) const;
    // Moves by v, x axis first, pushing out of the one wall the map test reports
    // on each axis. True when a push-out happened on either axis.
    bool moveBy(const Vector2D& v, Map* map);

    // What every kind shares: its frame sheet drawn with the hit overlay of the same
    // frame and the weakness icons, its hurt sound, and its burst of particles at death.
    void renderSheet(const Camera& camera, ALLEGRO_BITMAP*& sheet, const char* path);
    void playKindSound(ALLEGRO_SAMPLE*& sound, const char* path);
    ParticleSystem* deathBurst(Random& random, int cell, double acceleration = kBurstAcceleration,
                               double duration = kBurstDuration) const;
};
