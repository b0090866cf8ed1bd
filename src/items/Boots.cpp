#include "items/Boots.h"

// Stub until the items land.
Boots::Boots() : Item(kBoots) {}

void Boots::render(double) {}

void Boots::action(Map*, const EntityList&, Player**, Player*) {}
