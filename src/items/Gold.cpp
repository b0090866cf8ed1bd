#include "items/Gold.h"

// Stub until the items land.
Gold::Gold() : Item(kGold) {}

void Gold::render(double) {}

void Gold::action(Map*, const EntityList&, Player**, Player*) {}
