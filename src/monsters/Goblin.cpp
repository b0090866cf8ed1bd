/*
 * Configures a monster that acts wholly by Monster's defaults; drawing, burst and sound pass this
 * kind's own sheet, cell and sample to the shared helpers.
 */
#include "monsters/Goblin.h"

#include "heroes/Player.h"

ALLEGRO_BITMAP* Goblin::goblin = nullptr;
ALLEGRO_SAMPLE* Goblin::sound = nullptr;

namespace {
constexpr int kHealth = 30;
constexpr int kDamage = 10;
// At this speed a walk frame lasts 1440 / 300 = 4 steps.
constexpr int kSpeed = 300;
constexpr int kBounty = 3;
constexpr int kDeathCell = 7;
}  // namespace

Goblin::Goblin() { setNumbers(kHealth, kDamage, kSpeed, Player::kRogue, kBounty); }

void Goblin::render(const Camera& camera) { renderSheet(camera, goblin, "resources/graphics/goblin-frames.png"); }

ParticleSystem* Goblin::getDeathParticles(Random& random) { return deathBurst(random, kDeathCell); }

void Goblin::playSound() { playKindSound(sound, "resources/sound/goblin.wav"); }
