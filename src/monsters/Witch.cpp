#include "monsters/Witch.h"

ALLEGRO_BITMAP* Witch::witch = nullptr;
ALLEGRO_SAMPLE* Witch::sound = nullptr;

// Stub until the monsters land.
Witch::Witch() { health = 1; }

void Witch::render(double) {}

void Witch::playSound() {}
