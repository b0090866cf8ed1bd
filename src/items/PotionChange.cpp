#include "items/PotionChange.h"

// Stub until the items land.
PotionChange::PotionChange() : Item(kPotionChange) {}

void PotionChange::render(double) {}

void PotionChange::action(Map*, const EntityList&, Player**, Player*) {}
