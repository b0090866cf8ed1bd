#pragma once

#include <allegro5/allegro_audio.h>

#include "items/Item.h"

// Hurts the partner, down to 0 at worst: a bad thing to hand a friend.
class PotionPoison : public Item {
public:
    static ALLEGRO_SAMPLE* sound;

    PotionPoison();
    Item* clone() const override { return new PotionPoison(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    void action(Map* map, const EntityList& entities, Player** players, Player* user) override;
    ParticleSystem* getUseParticles(Random& random) override;
    void playUseSound() override;
};
