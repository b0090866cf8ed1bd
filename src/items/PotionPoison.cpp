#include "items/PotionPoison.h"

// Stub until the items land.
PotionPoison::PotionPoison() : Item(kPotionPoison) {}

void PotionPoison::render(double) {}

void PotionPoison::action(Map*, const EntityList&, Player**, Player*) {}
