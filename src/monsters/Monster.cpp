#include "monsters/Monster.h"

const int Monster::dxMoster[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
const int Monster::dyMoster[8] = {1, 0, -1, -1, -1, 0, 1, 1};
ALLEGRO_BITMAP* Monster::weaknessImg = nullptr;

// Stub until the monsters land.
Monster::Monster() { type = kMonster; }

void Monster::collisionWith(Entity*) {}

void Monster::update(double, Map*, const EntityList&) {}

bool Monster::isDead() { return health <= 0; }

void Monster::artificialIntelligence(double, Map*, const EntityList&) {}

void Monster::renderWeakness() {}
