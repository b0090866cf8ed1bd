/*
 * Makes the user's partner a Mage with 5 more attack damage. beginUse runs first because it picks
 * the partner and sets the target that the use particles follow.
 */
#include "items/Amulet.h"

#include "heroes/Player.h"

ALLEGRO_SAMPLE* Amulet::sound = nullptr;

Amulet::Amulet() : Item(kAmulet) {}

void Amulet::render(const Camera& camera) { renderInWorld(camera, kUnidentifiedCell); }

void Amulet::action(Map*, const EntityList&, Player** players, Player* user) {
    Player* partner = beginUse(players, user);
    partner->classId = Player::kMage;
    // Adds up: two uses give 10.
    partner->attackDamage += kGearDamage;
}

ParticleSystem* Amulet::getUseParticles(Random& random) { return followTarget(random, 11, 0.03, 1.0, 0.0, 0.4, CONVERGE, 120, 0, 0.3); }

void Amulet::playUseSound() { makeSound(sound, "resources/sound/gear_amulet.wav"); }
