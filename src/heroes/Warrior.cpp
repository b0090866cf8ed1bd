#include "heroes/Warrior.h"

ALLEGRO_BITMAP* Warrior::warrior = nullptr;

// Stub until the heroes land.
Warrior::Warrior() {}

void Warrior::collisionWith(Entity*) {}

void Warrior::render(double) {}

std::string Warrior::getName() { return "Warrior"; }

void Warrior::prepareAttack() {}

void Warrior::renderScreen(int, int) {}
