#include "monsters/Medusa.h"

ALLEGRO_BITMAP* Medusa::medusa = nullptr;
ALLEGRO_SAMPLE* Medusa::sound = nullptr;

// Stub until the monsters land.
Medusa::Medusa() { health = 1; }

void Medusa::render(double) {}

void Medusa::playSound() {}
