/*
 * Declares an item that has a use sound but no use particles: it leaves getUseParticles to Item,
 * which returns null.
 */
#pragma once

#include <allegro5/allegro_audio.h>

#include "items/Item.h"

// The two players trade heroes, held keys and all.
class PotionChange : public Item {
public:
    static ALLEGRO_SAMPLE* swap;

    PotionChange();
    // The copy keeps the same target pointer until it is relinked.
    Item* clone() const override { return new PotionChange(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    void action(Map* map, const EntityList& entities, Player** players, Player* user) override;
    void playUseSound() override;
};
