/*
 * Declares a potion with its own look, effect, particles and use sound, while being picked up and
 * dying are left to Item.
 */
#pragma once

#include <allegro5/allegro_audio.h>

#include "items/Item.h"

// Heals the partner, never past its maximum.
class PotionLife : public Item {
public:
    // One sample for the whole class, apart from Item's pick-up sample.
    static ALLEGRO_SAMPLE* sound;

    PotionLife();
    Item* clone() const override { return new PotionLife(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    void action(Map* map, const EntityList& entities, Player** players, Player* user) override;
    ParticleSystem* getUseParticles(Random& random) override;
    void playUseSound() override;
};
