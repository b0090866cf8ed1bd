/*
 * Defines an attack that uses up a fixed range as it flies and draws from the Rogue's shared
 * sheet.
 */
#include "heroes/Dagger.h"

#include "world/StateHash.h"
#include "engine/Assets.h"
#include "heroes/Rogue.h"

Dagger::Dagger(Player* owner, Orientation facing, int damage) : Projectile(owner, facing, damage, kStartDivisor, kSpeed) {}

bool Dagger::runsOut(double distance) {
    // At 512 pixels per second the 100 pixels last about 0.2 seconds.
    range -= distance;
    return range <= 0;
}

ALLEGRO_BITMAP* Dagger::sheet() { return Assets::load(Rogue::rogue, "resources/graphics/rogue.png"); }

void Dagger::hashInto(StateHash& hash) const {
    Projectile::hashInto(hash);
    hash.add(range);
}
