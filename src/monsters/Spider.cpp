#include "monsters/Spider.h"

ALLEGRO_BITMAP* Spider::spider = nullptr;
ALLEGRO_SAMPLE* Spider::sound = nullptr;

// Stub until the monsters land.
Spider::Spider() { health = 1; }

void Spider::render(double) {}

void Spider::playSound() {}
