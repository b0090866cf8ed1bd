#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// The toughest chaser; only the Warrior's blade hurts it.
class Construct : public Monster {
public:
    static ALLEGRO_BITMAP* construct;
    static ALLEGRO_SAMPLE* sound;

    Construct();
    void render(double alpha) override;
    ParticleSystem* getDeathParticles() override;
    void playSound() override;
};
