#include "items/Item.h"

ALLEGRO_BITMAP* Item::items = nullptr;
ALLEGRO_SAMPLE* Item::sound = nullptr;

// Stub until the items land.
Item::Item(int kind) : kind(kind) { type = kItem; }

void Item::collisionWith(Entity*) {}

void Item::update(double, Map*, const EntityList&) {}

bool Item::isDead() { return pickedUp; }

ParticleSystem* Item::getUseParticles() { return nullptr; }

void Item::playUseSound() {}

void Item::renderScreen(int, int) {}

Item* Item::create(int) { return nullptr; }
