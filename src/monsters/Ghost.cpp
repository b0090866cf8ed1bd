#include "monsters/Ghost.h"

ALLEGRO_BITMAP* Ghost::ghost = nullptr;
ALLEGRO_SAMPLE* Ghost::sound = nullptr;

// Stub until the monsters land.
Ghost::Ghost() { health = 1; }

void Ghost::render(double) {}

void Ghost::playSound() {}
