#include "monsters/Zombie.h"

ALLEGRO_BITMAP* Zombie::zombie = nullptr;
ALLEGRO_SAMPLE* Zombie::sound = nullptr;

// Stub until the monsters land.
Zombie::Zombie() { health = 1; }

void Zombie::render(double) {}

void Zombie::playSound() {}
