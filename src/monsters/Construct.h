#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Stub until the monsters land.
class Construct : public Monster {
public:
    static ALLEGRO_BITMAP* construct;
    static ALLEGRO_SAMPLE* sound;

    Construct();
    void render(double alpha) override;
    void playSound() override;
};
