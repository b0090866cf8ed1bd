/*
 * Supplies the numbers, frame sheet, burst cell and hurt sound of a monster that runs on Monster's
 * default artificialIntelligence: idle or wander until a hero is in sight, then chase.
 */
#include "monsters/Construct.h"

#include "heroes/Player.h"

ALLEGRO_BITMAP* Construct::construct = nullptr;
ALLEGRO_SAMPLE* Construct::sound = nullptr;

namespace {
constexpr int kHealth = 160;
constexpr int kDamage = 30;
// Halved to 96 while slowed.
constexpr int kSpeed = 192;
constexpr int kBounty = 3;
constexpr int kDeathCell = 4;
}  // namespace

Construct::Construct() { setNumbers(kHealth, kDamage, kSpeed, Player::kWarrior, kBounty); }

void Construct::render(const Camera& camera) {
    renderSheet(camera, construct, "resources/graphics/construct-frames.png");
}

ParticleSystem* Construct::getDeathParticles(Random& random) { return deathBurst(random, kDeathCell); }

void Construct::playSound() { playKindSound(sound, "resources/sound/construct.wav"); }
