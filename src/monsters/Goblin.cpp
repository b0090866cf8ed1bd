#include "monsters/Goblin.h"

ALLEGRO_BITMAP* Goblin::goblin = nullptr;
ALLEGRO_SAMPLE* Goblin::sound = nullptr;

// Stub until the monsters land.
Goblin::Goblin() { health = 1; }

void Goblin::render(double) {}

void Goblin::playSound() {}
