/*
 * Declares a monster kind whose frame sheet and hurt sound are static, shared by its instances.
 */
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Stub until the monsters land.
class Witch : public Monster {
public:
    static ALLEGRO_BITMAP* witch;
    static ALLEGRO_SAMPLE* sound;

    Witch();
    void render(double alpha) override;
    void playSound() override;
};
