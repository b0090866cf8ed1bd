/*
 * Declares a Monster kind whose sprite sheet and sound sample are static, shared by all instances.
 */
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Stub until the monsters land.
class Medusa : public Monster {
public:
    static ALLEGRO_BITMAP* medusa;
    static ALLEGRO_SAMPLE* sound;

    Medusa();
    void render(double alpha) override;
    void playSound() override;
};
