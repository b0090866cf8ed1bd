/*
 * A potion that takes a fixed amount off the partner's speed; nothing here gives it back, so
 * several uses add up.
 */
#include "items/PotionSlow.h"

#include "heroes/Player.h"

ALLEGRO_SAMPLE* PotionSlow::sound = nullptr;

namespace {
// No floor: speed may go below zero.
constexpr int kSlow = 15;
}  // namespace

PotionSlow::PotionSlow() : Item(kPotionSlow) {}

void PotionSlow::render(const Camera& camera) { renderInWorld(camera, kUnidentifiedCell); }

void PotionSlow::action(Map*, const EntityList&, Player** players, Player* user) {
    Player* partner = beginUse(players, user);
    // Two potions take off 30, so a hero at speed 20 would end at -10.
    partner->speed -= kSlow;
}

ParticleSystem* PotionSlow::getUseParticles(Random& random) { return followTarget(random, 16, 0.03, 1.0, 0.0, 0.4, FALL, 160, 100, 0.3); }

void PotionSlow::playUseSound() { makeSound(sound, "resources/sound/slow.wav"); }
