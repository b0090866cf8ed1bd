/*
 * Fills in what the shared hero code leaves open: the class numbers, the two sheets and a
 * fireball, which Player::inputEvent requests only once the cooldown is over.
 */
#include "heroes/Mage.h"

#include "engine/Assets.h"
#include "heroes/Fireball.h"

ALLEGRO_BITMAP* Mage::mage = nullptr;
ALLEGRO_BITMAP* Mage::mageFrames = nullptr;

namespace {
const char* const kSheetPath = "resources/graphics/mage.png";
const char* const kFramesPath = "resources/graphics/mage-frames.png";
}  // namespace

Mage::Mage() { setClassValues(kMage, kHealth, kDamage, kSpeed, kSlots); }

void Mage::collisionWith(Entity*) {}

// With a cooldown of 0.5, frameColumn keeps the lunge while more than 0.35 s of it remain.
void Mage::render(const Camera& camera) { drawHero(camera, Assets::load(mageFrames, kFramesPath), kCooldown); }

std::string Mage::getName() { return "Mage"; }

void Mage::prepareAttack() {
    launchAttack(new Fireball(this, orientation, attackDamage), kCooldown, fireballSound,
                 "resources/sound/fireball.wav");
}

void Mage::renderScreen(int x, int y) { drawPortrait(Assets::load(mage, kSheetPath), x, y); }
