/*
 * A potion whose use raises the partner's health by a fixed amount, then cuts it back to that
 * hero's own maximum.
 */
#include "items/PotionLife.h"

#include "heroes/Player.h"

ALLEGRO_SAMPLE* PotionLife::sound = nullptr;

namespace {
// Health the potion gives back.
constexpr int kHeal = 20;
}  // namespace

PotionLife::PotionLife() : Item(kPotionLife) {}

void PotionLife::render(const Camera& camera) { renderInWorld(camera, kUnidentifiedCell); }

void PotionLife::action(Map*, const EntityList&, Player** players, Player* user) {
    Player* partner = beginUse(players, user);
    partner->health += kHeal;
    // The cap comes after the addition: with a maximum of 100, a partner at 90 reaches 110 and is
    // cut to 100.
    if (partner->health > partner->maxHealth) partner->health = partner->maxHealth;
}

ParticleSystem* PotionLife::getUseParticles(Random& random) {
    return followTarget(random, 13, 0.015, 1.0, 0.3, 0.4, RISE_SPINNING, 160, 0, 0.2);
}

void PotionLife::playUseSound() { makeSound(sound, "resources/sound/heal.wav"); }
