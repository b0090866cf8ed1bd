#pragma once

#include <allegro5/allegro.h>

#include "heroes/Player.h"

// Stub until the heroes land.
class Warrior : public Player {
public:
    static ALLEGRO_BITMAP* warrior;

    Warrior();
    void collisionWith(Entity* other) override;
    void render(double alpha) override;
    std::string getName() override;
    void prepareAttack() override;
    void renderScreen(int x, int y) override;
};
