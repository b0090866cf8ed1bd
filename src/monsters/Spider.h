#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Stub until the monsters land.
class Spider : public Monster {
public:
    static ALLEGRO_BITMAP* spider;
    static ALLEGRO_SAMPLE* sound;

    Spider();
    void render(double alpha) override;
    void playSound() override;
};
