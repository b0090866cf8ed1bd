/*
 * Declares a gear item whose state is all in Item, so copying, relinking and hashing need nothing
 * of its own.
 */
#pragma once

#include <allegro5/allegro_audio.h>

#include "items/Item.h"

// Gear: the partner strikes as a Rogue, a little harder.
class Boots : public Item {
public:
    // Hides Item::sound, which stays the pick-up sample.
    static ALLEGRO_SAMPLE* sound;

    Boots();
    Item* clone() const override { return new Boots(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    void action(Map* map, const EntityList& entities, Player** players, Player* user) override;
    ParticleSystem* getUseParticles(Random& random) override;
    void playUseSound() override;
};
