#include "items/PotionHaste.h"

// Stub until the items land.
PotionHaste::PotionHaste() : Item(kPotionHaste) {}

void PotionHaste::render(double) {}

void PotionHaste::action(Map*, const EntityList&, Player**, Player*) {}
