/*
 * Sets up the projectile with its own start offset and speed, drawn from the Mage's shared sheet.
 */
#include "heroes/Fireball.h"

#include "engine/Assets.h"
#include "heroes/Mage.h"

Fireball::Fireball(Player* owner, Orientation facing, int damage)
    : Projectile(owner, facing, damage, kStartDivisor, kSpeed) {}

ALLEGRO_BITMAP* Fireball::sheet() { return Assets::load(Mage::mage, "resources/graphics/mage.png"); }
