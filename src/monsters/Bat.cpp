#include "monsters/Bat.h"

ALLEGRO_BITMAP* Bat::bat = nullptr;
ALLEGRO_SAMPLE* Bat::sound = nullptr;

// Stub until the monsters land.
Bat::Bat() { health = 1; }

void Bat::render(double) {}

void Bat::playSound() {}
