#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Stub until the monsters land.
class Goblin : public Monster {
public:
    static ALLEGRO_BITMAP* goblin;
    static ALLEGRO_SAMPLE* sound;

    Goblin();
    void render(double alpha) override;
    void playSound() override;
};
