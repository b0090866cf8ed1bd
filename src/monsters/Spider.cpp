/*
 * Runs a monster that wanders along the axes only. Decision and sighting follow the base order;
 * just the wander step is handled here, to learn from moveBy whether a wall was hit.
 */
#include "monsters/Spider.h"

#include "world/Map.h"
#include "heroes/Player.h"

ALLEGRO_BITMAP* Spider::spider = nullptr;
ALLEGRO_SAMPLE* Spider::sound = nullptr;

namespace {
constexpr int kHealth = 20;
constexpr int kDamage = 15;
constexpr int kSpeed = 310;
constexpr int kBounty = 2;
constexpr int kDeathCell = 6;
}  // namespace

Spider::Spider() { setNumbers(kHealth, kDamage, kSpeed, Player::kRogue, kBounty); }

void Spider::render(const Camera& camera) { renderSheet(camera, spider, "resources/graphics/spider-frames.png"); }

ParticleSystem* Spider::getDeathParticles(Random& random) { return deathBurst(random, kDeathCell); }

void Spider::playSound() { playKindSound(sound, "resources/sound/spider.wav"); }

void Spider::artificialIntelligence(double dt, Map* map, const EntityList& entities) {
    if (stateTimer <= 0) decideIdleOrWander(map->random, true);
    detectHeroes(entities);
    // Returning matters: act already counts the timer down while idle, and falling through would
    // move the spider a second time.
    if (state != WANDER) {
        act(dt, map);
        return;
    }
    // A wall ends the wander at once: a new decision next tick.
    if (moveBy(wanderStep(dt), map)) stateTimer = 0;
    stateTimer -= dt;
}
