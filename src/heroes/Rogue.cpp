#include "heroes/Rogue.h"

ALLEGRO_BITMAP* Rogue::rogue = nullptr;

// Stub until the heroes land.
Rogue::Rogue() {}

void Rogue::collisionWith(Entity*) {}

void Rogue::render(double) {}

std::string Rogue::getName() { return "Rogue"; }

void Rogue::prepareAttack() {}

void Rogue::renderScreen(int, int) {}
