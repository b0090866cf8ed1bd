#pragma once

#include <allegro5/allegro_audio.h>

#include "items/Item.h"

// Counts the moment a hero touches it and never takes a slot.
class Gold : public Item {
public:
    static ALLEGRO_SAMPLE* goldSound;

    Gold();
    Item* clone() const override { return new Gold(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void collisionWith(Entity* other) override;
    void render(const Camera& camera) override;
    ParticleSystem* getDeathParticles(Random& random) override;
    void action(Map* map, const EntityList& entities, Player** players, Player* user) override;
};
