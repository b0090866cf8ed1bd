/*
 * Runs a monster that flies blind: its own artificialIntelligence replaces the base one and never
 * calls detectHeroes, so no target is set. Damage still lands through the contact test in
 * Monster::update.
 */
#include "monsters/Bat.h"

#include "world/Map.h"

ALLEGRO_BITMAP* Bat::bat = nullptr;
ALLEGRO_SAMPLE* Bat::sound = nullptr;

namespace {
constexpr int kHealth = 10;
constexpr int kDamage = 5;
constexpr int kSpeed = 330;
constexpr int kBounty = 1;
constexpr int kDeathCell = 5;
constexpr double kFlightTime = 1.0;
}  // namespace

Bat::Bat() { setNumbers(kHealth, kDamage, kSpeed, kAnyHero, kBounty); }

void Bat::render(const Camera& camera) { renderSheet(camera, bat, "resources/graphics/bat-frames.png"); }

ParticleSystem* Bat::getDeathParticles(Random& random) { return deathBurst(random, kDeathCell); }

void Bat::playSound() { playKindSound(sound, "resources/sound/bat.wav"); }

void Bat::artificialIntelligence(double dt, Map* map, const EntityList&) {
    // Never looks for heroes: every decision is a short flight, x and y drawn apart.
    if (stateTimer <= 0) {
        state = WANDER;
        stateTimer = kFlightTime;
        // Two statements keep the draws in a fixed order, which C++ does not promise for function
        // arguments. Each axis is 0 in 2 of 8 picks, so 1 flight in 16 hovers.
        const int stepX = dxMoster[map->random.pick(kDirections)];
        const int stepY = dyMoster[map->random.pick(kDirections)];
        headAlong(stepX, stepY);
    }
    if (state != WANDER) return;
    if (moveBy(wanderStep(dt), map)) stateTimer = 0;
    stateTimer -= dt;
}
