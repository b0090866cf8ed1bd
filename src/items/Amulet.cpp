#include "items/Amulet.h"

// Stub until the items land.
Amulet::Amulet() : Item(kAmulet) {}

void Amulet::render(double) {}

void Amulet::action(Map*, const EntityList&, Player**, Player*) {}
