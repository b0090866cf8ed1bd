/*
 * Declares a kind that differs from its base in numbers, looks and sound, while decisions and
 * movement stay with Monster.
 */
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// A quick chaser that only the Mage's fire hurts.
class Medusa : public Monster {
public:
    // Static, so one sheet serves all instances, clones included.
    static ALLEGRO_BITMAP* medusa;
    static ALLEGRO_SAMPLE* sound;

    Medusa();
    Entity* clone() const override { return new Medusa(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    ParticleSystem* getDeathParticles(Random& random) override;
    void playSound() override;
};
