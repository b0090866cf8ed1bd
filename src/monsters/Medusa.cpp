/*
 * Configures a monster without behaviour code of its own: the constructor fixes its numbers, and
 * the remaining methods hand its sheet, cell and sample to Monster's helpers.
 */
#include "monsters/Medusa.h"

#include "heroes/Player.h"

ALLEGRO_BITMAP* Medusa::medusa = nullptr;
ALLEGRO_SAMPLE* Medusa::sound = nullptr;

namespace {
constexpr int kHealth = 80;
constexpr int kDamage = 30;
// In a 1/60 s tick a chase covers about 4.3 pixels.
constexpr int kSpeed = 256;
constexpr int kBounty = 2;
constexpr int kDeathCell = 8;
}  // namespace

Medusa::Medusa() { setNumbers(kHealth, kDamage, kSpeed, Player::kMage, kBounty); }

void Medusa::render(const Camera& camera) { renderSheet(camera, medusa, "resources/graphics/medusa-frames.png"); }

ParticleSystem* Medusa::getDeathParticles(Random& random) { return deathBurst(random, kDeathCell); }

void Medusa::playSound() { playKindSound(sound, "resources/sound/medusa.wav"); }
