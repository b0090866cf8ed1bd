/*
 * Declares a kind with no artificialIntelligence of its own, so Monster's idle, wander and chase
 * cycle drives it.
 */
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// A nimble chaser that only the Rogue's daggers hurt.
class Goblin : public Monster {
public:
    static ALLEGRO_BITMAP* goblin;
    static ALLEGRO_SAMPLE* sound;

    Goblin();
    // Allocates with new; the caller takes over the copy.
    Entity* clone() const override { return new Goblin(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    ParticleSystem* getDeathParticles(Random& random) override;
    void playSound() override;
};
