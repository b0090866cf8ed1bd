#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Stub until the monsters land.
class Zombie : public Monster {
public:
    static ALLEGRO_BITMAP* zombie;
    static ALLEGRO_SAMPLE* sound;

    Zombie();
    void render(double alpha) override;
    void playSound() override;
};
