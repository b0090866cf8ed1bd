#pragma once

#include <allegro5/allegro_audio.h>

#include "items/Item.h"

// Gear: the partner strikes as a Mage, a little harder.
class Amulet : public Item {
public:
    static ALLEGRO_SAMPLE* sound;

    Amulet();
    void render(double alpha) override;
    void action(Map* map, const EntityList& entities, Player** players, Player* user) override;
    ParticleSystem* getUseParticles() override;
    void playUseSound() override;
};
