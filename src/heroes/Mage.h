#pragma once

#include <allegro5/allegro.h>

#include "heroes/Player.h"

// Stub until the heroes land.
class Mage : public Player {
public:
    static ALLEGRO_BITMAP* mage;

    Mage();
    void collisionWith(Entity* other) override;
    void render(double alpha) override;
    std::string getName() override;
    void prepareAttack() override;
    void renderScreen(int x, int y) override;
};
