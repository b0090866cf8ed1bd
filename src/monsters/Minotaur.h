#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Stub until the monsters land.
class Minotaur : public Monster {
public:
    static ALLEGRO_BITMAP* minotaur;
    static ALLEGRO_SAMPLE* sound;

    Minotaur();
    void render(double alpha) override;
    void playSound() override;
};
