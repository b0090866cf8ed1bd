#pragma once

#include "items/Item.h"

// Stub until the items land.
class PotionLife : public Item {
public:
    PotionLife();
    void render(double alpha) override;
    void action(Map* map, const EntityList& entities, Player** players, Player* user) override;
};
