/*
 * Makes the user's partner a Rogue with 5 more attack damage, through the beginUse and
 * followTarget steps shared with the other gear.
 */
#include "items/Boots.h"

#include "heroes/Player.h"

ALLEGRO_SAMPLE* Boots::sound = nullptr;

Boots::Boots() : Item(kBoots) {}

void Boots::render(const Camera& camera) { renderInWorld(camera, kUnidentifiedCell); }

void Boots::action(Map*, const EntityList&, Player** players, Player* user) {
    Player* partner = beginUse(players, user);
    partner->classId = Player::kRogue;
    partner->attackDamage += kGearDamage;
}

// Null until action has set the target on this instance.
ParticleSystem* Boots::getUseParticles(Random& random) { return followTarget(random, 12, 0.03, 1.0, 0.0, 0.4, CONVERGE, 120, 0, 0.3); }

void Boots::playUseSound() { makeSound(sound, "resources/sound/gear_boots.wav"); }
