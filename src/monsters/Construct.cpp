#include "monsters/Construct.h"

ALLEGRO_BITMAP* Construct::construct = nullptr;
ALLEGRO_SAMPLE* Construct::sound = nullptr;

// Stub until the monsters land.
Construct::Construct() { health = 1; }

void Construct::render(double) {}

void Construct::playSound() {}
