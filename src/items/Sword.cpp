/*
 * Makes the user's partner a Warrior with 5 more attack damage; the user's own class stays as it
 * is.
 */
#include "items/Sword.h"

#include "heroes/Player.h"

ALLEGRO_SAMPLE* Sword::sound = nullptr;

Sword::Sword() : Item(kSword) {}

void Sword::render(const Camera& camera) { renderInWorld(camera, kUnidentifiedCell); }

void Sword::action(Map*, const EntityList&, Player** players, Player* user) {
    Player* partner = beginUse(players, user);
    // Replaces the class set by earlier gear, while the damage that gear added remains.
    partner->classId = Player::kWarrior;
    partner->attackDamage += kGearDamage;
}

ParticleSystem* Sword::getUseParticles(Random& random) { return followTarget(random, 10, 0.03, 1.0, 0.0, 0.4, CONVERGE, 120, 0, 0.3); }

void Sword::playUseSound() { makeSound(sound, "resources/sound/gear_sword.wav"); }
