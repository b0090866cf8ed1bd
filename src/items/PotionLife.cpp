#include "items/PotionLife.h"

// Stub until the items land.
PotionLife::PotionLife() : Item(kPotionLife) {}

void PotionLife::render(double) {}

void PotionLife::action(Map*, const EntityList&, Player**, Player*) {}
