/*
 * Declares a potion that differs from Item only in its overrides. It can have no instance fields,
 * since Item.cpp asserts at compile time that both have the same size.
 */
#pragma once

#include <allegro5/allegro_audio.h>

#include "items/Item.h"

// The partner walks faster for the rest of the game.
class PotionHaste : public Item {
public:
    static ALLEGRO_SAMPLE* sound;

    PotionHaste();
    Item* clone() const override { return new PotionHaste(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    void action(Map* map, const EntityList& entities, Player** players, Player* user) override;
    ParticleSystem* getUseParticles(Random& random) override;
    void playUseSound() override;
};
