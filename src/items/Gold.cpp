#include "items/Gold.h"

#include "heroes/Player.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"

ALLEGRO_SAMPLE* Gold::goldSound = nullptr;

namespace {
constexpr int kSpeckCell = 9;
constexpr int kSpeckSize = 32;
}  // namespace

Gold::Gold() : Item(kGold) {}

void Gold::collisionWith(Entity* other) {
    if (other->type != kHero || pickedUp) return;
    static_cast<Player*>(other)->gold += 1;
    pickedUp = true;
    makeSound(goldSound, "resources/sound/gold.wav");
}

void Gold::render(const Camera& camera) { renderInWorld(camera, kGoldCell); }

// A short fountain of gold specks where the coin was taken.
ParticleSystem* Gold::getDeathParticles(Random& random) {
    return new ParticleSystem(new Particle(random, kSpeckCell, kSpeckSize, kSpeckSize, 0.015, 1.0, 0.3, 0.4), RISE_SPINNING,
                              position, 160, 0, 0.2);
}

// Gold counts on touch and never sits in a slot, so nobody uses it.
void Gold::action(Map*, const EntityList&, Player**, Player*) {}
