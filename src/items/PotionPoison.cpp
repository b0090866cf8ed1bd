/*
 * A potion that costs the partner a fixed amount of health and starts that hero's hurt timer and
 * hurt sound along with it.
 */
#include "items/PotionPoison.h"

#include "heroes/Player.h"

ALLEGRO_SAMPLE* PotionPoison::sound = nullptr;

namespace {
constexpr int kPoison = 15;
// Poison also spares the partner monster contact for this long.
constexpr double kHurtTime = 1.0;
}  // namespace

PotionPoison::PotionPoison() : Item(kPotionPoison) {}

void PotionPoison::render(const Camera& camera) { renderInWorld(camera, kUnidentifiedCell); }

void PotionPoison::action(Map*, const EntityList&, Player** players, Player* user) {
    Player* partner = beginUse(players, user);
    partner->playHurtSound();
    partner->hurtTimer = kHurtTime;
    // Compared before subtracting, so the result is never negative: 20 becomes 5, while 14 becomes
    // 0, which Match::step takes as a fallen hero.
    partner->health = partner->health >= kPoison ? partner->health - kPoison : 0;
}

ParticleSystem* PotionPoison::getUseParticles(Random& random) {
    return followTarget(random, 14, 0.03, 1.0, 0.3, 0.4, RISE_SPINNING, 120, 0, 0.4);
}

void PotionPoison::playUseSound() { makeSound(sound, "resources/sound/poison.wav"); }
