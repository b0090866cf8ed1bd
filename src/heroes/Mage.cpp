#include "heroes/Mage.h"

ALLEGRO_BITMAP* Mage::mage = nullptr;

// Stub until the heroes land.
Mage::Mage() {}

void Mage::collisionWith(Entity*) {}

void Mage::render(double) {}

std::string Mage::getName() { return "Mage"; }

void Mage::prepareAttack() {}

void Mage::renderScreen(int, int) {}
