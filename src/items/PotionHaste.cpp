/*
 * Raises the speed of the user's partner by 20, after beginUse has paid the user 1 gold and set
 * the target for the particles. The boost is added, so two uses give 40.
 */
#include "items/PotionHaste.h"

#include "heroes/Player.h"

ALLEGRO_SAMPLE* PotionHaste::sound = nullptr;

namespace {
constexpr int kHaste = 20;
}  // namespace

PotionHaste::PotionHaste() : Item(kPotionHaste) {}

void PotionHaste::render(const Camera& camera) { renderInWorld(camera, kUnidentifiedCell); }

void PotionHaste::action(Map*, const EntityList&, Player** players, Player* user) {
    Player* partner = beginUse(players, user);
    partner->speed += kHaste;
}

ParticleSystem* PotionHaste::getUseParticles(Random& random) { return followTarget(random, 15, 0.03, 1.0, 0.0, 0.4, RISE, 160, 100, 0.3); }

void PotionHaste::playUseSound() { makeSound(sound, "resources/sound/haste.wav"); }
