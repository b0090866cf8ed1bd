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
    void render(double alpha) override;
    ParticleSystem* getDeathParticles() override;
    void playSound() override;
    void artificialIntelligence(double dt, Map* map, const EntityList& entities) override;
};
