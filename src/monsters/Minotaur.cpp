#include "monsters/Minotaur.h"

ALLEGRO_BITMAP* Minotaur::minotaur = nullptr;
ALLEGRO_SAMPLE* Minotaur::sound = nullptr;

// Stub until the monsters land.
Minotaur::Minotaur() { health = 1; }

void Minotaur::render(double) {}

void Minotaur::playSound() {}
