#include "items/Sword.h"

// Stub until the items land.
Sword::Sword() : Item(kSword) {}

void Sword::render(double) {}

void Sword::action(Map*, const EntityList&, Player**, Player*) {}
