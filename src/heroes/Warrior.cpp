/*
 * Draws the Warrior and launches its sword swing, handing its own constants, sheets and sound to
 * the helpers the heroes share.
 */
#include "heroes/Warrior.h"

#include "engine/Assets.h"
#include "heroes/SwordSwing.h"

// Static, so a copy made by clone uses the same bitmaps.
ALLEGRO_BITMAP* Warrior::warrior = nullptr;
ALLEGRO_BITMAP* Warrior::warriorFrames = nullptr;

namespace {
const char* const kSheetPath = "resources/graphics/warrior.png";
const char* const kFramesPath = "resources/graphics/warrior-frames.png";
}  // namespace

Warrior::Warrior() { setClassValues(kWarrior, kHealth, kDamage, kSpeed, kSlots); }

void Warrior::collisionWith(Entity*) {}

void Warrior::render(const Camera& camera) { drawHero(camera, Assets::load(warriorFrames, kFramesPath), kCooldown); }

std::string Warrior::getName() { return "Warrior"; }

void Warrior::prepareAttack() {
    // The cooldown of 0.5 is twice the sweep's kDuration of 0.25.
    launchAttack(new SwordSwing(this, orientation, attackDamage), kCooldown, swordSound, "resources/sound/sword.wav");
}

void Warrior::renderScreen(int x, int y) { drawPortrait(Assets::load(warrior, kSheetPath), x, y); }
