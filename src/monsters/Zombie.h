/*
 * Declares a kind with its own decision step, while sighting, movement and contact damage come
 * from Monster.
 */
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Mostly stands about, shambles now and then; the slowest chaser.
class Zombie : public Monster {
public:
    static ALLEGRO_BITMAP* zombie;
    static ALLEGRO_SAMPLE* sound;

    Zombie();
    // Copies timers and state as they stand, so the clone carries on mid-decision.
    Entity* clone() const override { return new Zombie(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    ParticleSystem* getDeathParticles(Random& random) override;
    void playSound() override;
    void artificialIntelligence(double dt, Map* map, const EntityList& entities) override;
};
