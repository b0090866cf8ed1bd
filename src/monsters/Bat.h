#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Stub until the monsters land.
class Bat : public Monster {
public:
    static ALLEGRO_BITMAP* bat;
    static ALLEGRO_SAMPLE* sound;

    Bat();
    void render(double alpha) override;
    void playSound() override;
};
