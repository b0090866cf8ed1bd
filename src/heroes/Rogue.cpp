/*
 * Fills in what the shared hero code leaves open: the class numbers, the two sheets and a dagger,
 * thrown when Player::inputEvent finds the cooldown over.
 */
#include "heroes/Rogue.h"

#include "engine/Assets.h"
#include "heroes/Dagger.h"

ALLEGRO_BITMAP* Rogue::rogue = nullptr;
ALLEGRO_BITMAP* Rogue::rogueFrames = nullptr;

namespace {
const char* const kSheetPath = "resources/graphics/rogue.png";
const char* const kFramesPath = "resources/graphics/rogue-frames.png";
}  // namespace

Rogue::Rogue() { setClassValues(kRogue, kHealth, kDamage, kSpeed, kSlots); }

void Rogue::collisionWith(Entity*) {}

// The 0.15 s cooldown is as long as the lunge holds, so frameColumn shows the lunge until the next
// throw is possible.
void Rogue::render(const Camera& camera) { drawHero(camera, Assets::load(rogueFrames, kFramesPath), kCooldown); }

std::string Rogue::getName() { return "Rogue"; }

void Rogue::prepareAttack() {
    launchAttack(new Dagger(this, orientation, attackDamage), kCooldown, daggerSound, "resources/sound/dagger.wav");
}

void Rogue::renderScreen(int x, int y) { drawPortrait(Assets::load(rogue, kSheetPath), x, y); }
