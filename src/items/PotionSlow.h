/*
 * Declares a potion that is copied in two ways: clone allocates a new one, while assign overwrites
 * an existing one and takes the links for its target.
 */
#pragma once

#include <allegro5/allegro_audio.h>

#include "items/Item.h"

// The partner walks slower; enough of these turn its walk around.
class PotionSlow : public Item {
public:
    static ALLEGRO_SAMPLE* sound;

    PotionSlow();
    // The caller gets a new heap object.
    Item* clone() const override { return new PotionSlow(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    void action(Map* map, const EntityList& entities, Player** players, Player* user) override;
    ParticleSystem* getUseParticles(Random& random) override;
    void playUseSound() override;
};
