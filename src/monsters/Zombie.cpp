/*
 * Runs a monster that rarely moves unprompted. Once a second it decides afresh, mostly to stand;
 * detectHeroes then overrides that decision if a hero is in sight, and act carries it out.
 */
#include "monsters/Zombie.h"

#include "world/Map.h"

ALLEGRO_BITMAP* Zombie::zombie = nullptr;
ALLEGRO_SAMPLE* Zombie::sound = nullptr;

namespace {
constexpr int kHealth = 60;
constexpr int kDamage = 25;
constexpr int kSpeed = 128;
constexpr int kBounty = 1;
constexpr int kDeathCell = 3;
constexpr double kDecisionTime = 1.0;
constexpr int kChances = 10;
// The one winning draw out of 0 to 9, not a count of chances.
constexpr int kShambleChance = 9;
}  // namespace

Zombie::Zombie() { setNumbers(kHealth, kDamage, kSpeed, kAnyHero, kBounty); }

void Zombie::render(const Camera& camera) { renderSheet(camera, zombie, "resources/graphics/zombie-frames.png"); }

ParticleSystem* Zombie::getDeathParticles(Random& random) { return deathBurst(random, kDeathCell); }

void Zombie::playSound() { playKindSound(sound, "resources/sound/zombie.wav"); }

void Zombie::artificialIntelligence(double dt, Map* map, const EntityList& entities) {
    if (stateTimer <= 0) {
        state = IDLE;
        stateTimer = kDecisionTime;
        // Nine times in ten it stands for another second.
        if (map->random.pick(kChances) == kShambleChance) {
            state = WANDER;
            // x and y are drawn apart, so both can be 0: 1 shamble in 16 goes nowhere, yet shows
            // the walk.
            const int stepX = dxMoster[map->random.pick(kDirections)];
            const int stepY = dyMoster[map->random.pick(kDirections)];
            headAlong(stepX, stepY);
        }
    }
    detectHeroes(entities);
    act(dt, map);
}
