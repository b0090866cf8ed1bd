#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Stub until the monsters land.
class Ghost : public Monster {
public:
    static ALLEGRO_BITMAP* ghost;
    static ALLEGRO_SAMPLE* sound;

    Ghost();
    void render(double alpha) override;
    void playSound() override;
};
