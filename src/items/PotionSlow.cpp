#include "items/PotionSlow.h"

// Stub until the items land.
PotionSlow::PotionSlow() : Item(kPotionSlow) {}

void PotionSlow::render(double) {}

void PotionSlow::action(Map*, const EntityList&, Player**, Player*) {}
