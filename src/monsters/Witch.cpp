/*
 * Sets up a monster on Monster's shared helpers: the constructor fixes its numbers through
 * setNumbers, and drawing, burst and sound pass on this kind's own sheet, cell and sample.
 */
#include "monsters/Witch.h"

#include "heroes/Player.h"

ALLEGRO_BITMAP* Witch::witch = nullptr;
ALLEGRO_SAMPLE* Witch::sound = nullptr;

namespace {
constexpr int kHealth = 100;
constexpr int kDamage = 30;
constexpr int kSpeed = 256;
constexpr int kBounty = 3;
constexpr int kDeathCell = 2;
}  // namespace

Witch::Witch() { setNumbers(kHealth, kDamage, kSpeed, Player::kMage, kBounty); }

void Witch::render(const Camera& camera) { renderSheet(camera, witch, "resources/graphics/witch-frames.png"); }

ParticleSystem* Witch::getDeathParticles(Random& random) { return deathBurst(random, kDeathCell); }

void Witch::playSound() { playKindSound(sound, "resources/sound/witch.wav"); }
