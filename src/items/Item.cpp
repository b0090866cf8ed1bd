/*
 * Takes an item from the maze floor to its effect. update finds a touching hero, and collisionWith
 * hands the item to that hero's first empty slot and marks it picked up, which makes isDead true.
 * A later use starts with beginUse, which stores the target that followTarget reads, so
 * getUseParticles has to come after action on the same instance.
 */
#include "items/Item.h"

#include "world/EntityLinks.h"
#include "world/Camera.h"
#include "engine/Assets.h"
#include "heroes/Player.h"
#include "items/Amulet.h"
#include "items/Boots.h"
#include "items/Gold.h"
#include "items/PotionChange.h"
#include "items/PotionHaste.h"
#include "items/PotionLife.h"
#include "items/PotionPoison.h"
#include "items/PotionSlow.h"
#include "items/Sword.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"

ALLEGRO_BITMAP* Item::items = nullptr;
ALLEGRO_SAMPLE* Item::sound = nullptr;

// An item is copied and hashed as an Item: a kind with fields of its own would need
// its own assign and digest.
static_assert(sizeof(Gold) == sizeof(Item) && sizeof(Amulet) == sizeof(Item) && sizeof(Boots) == sizeof(Item) &&
              sizeof(Sword) == sizeof(Item) && sizeof(PotionLife) == sizeof(Item) &&
              sizeof(PotionPoison) == sizeof(Item) && sizeof(PotionHaste) == sizeof(Item) &&
              sizeof(PotionSlow) == sizeof(Item) && sizeof(PotionChange) == sizeof(Item));

namespace {
// Every particle cell of particles.png is 32 x 32.
constexpr int kParticleSize = 32;
}  // namespace

Item::Item(int kind) : kind(kind) {
    type = kItem;
    orientation = UP;
    flip = 0;
    width = kSize;
    height = kSize;
}

void Item::update(double, Map*, const EntityList& entities) {
    // Only a hero picks an item up; the rest of the list cannot touch it.
    Entity* other = heroTouching(entities);
    if (other) collisionWith(other);
}

void Item::collisionWith(Entity* other) {
    // Once pickedUp is set, a further touch ends here, so one item never lands in two slots.
    if (other->type != kHero || pickedUp) return;
    Player* hero = static_cast<Player*>(other);
    for (int i = 0; i < hero->slotCount; ++i) {
        if (hero->slotKind[i] != Player::kEmptySlot) continue;
        // From here on the slot owns this item.
        hero->slotKind[i] = kind;
        hero->slotItem[i] = this;
        pickedUp = true;
        makeSound(sound, "resources/sound/loot.wav");
        return;
    }
    // A full inventory refuses silently; the item is offered again next tick.
}

bool Item::isDead() { return pickedUp; }

ParticleSystem* Item::getUseParticles(Random&) { return nullptr; }

void Item::playUseSound() {}

void Item::renderInWorld(const Camera& camera, int worldCell) {
    if (!Assets::load(items, "resources/graphics/items.png")) return;
    const Vector2D s = camera.toScreen(position);
    // The source cell starts at 48 times its number: 0 for an unidentified item, 48 for gold.
    // Taking off half the size centres the picture on the position.
    al_draw_tinted_scaled_bitmap(items, al_map_rgb(255, 255, 255), kCellSize * worldCell, 0, width, height,
                                 s.x - width / 2, s.y - height / 2, width, height, flip);
}

void Item::renderScreen(int x, int y) {
    if (!Assets::load(items, "resources/graphics/items.png")) return;
    // The cell is the item's kind here, so a carried item shows the icon that it hides while lying
    // in the maze.
    al_draw_tinted_scaled_bitmap(items, al_map_rgb(255, 255, 255), width * kind, 0, width, height, x, y, width, height,
                                 flip);
}

// Any user other than players[0] yields players[0], so the user has to be one of the pair.
Player* Item::partnerOf(Player** players, Player* user) { return players[0] == user ? players[1] : players[0]; }

Player* Item::beginUse(Player** players, Player* user) {
    Player* partner = partnerOf(players, user);
    user->gold += 1;
    target = partner;
    return partner;
}

ParticleSystem* Item::followTarget(Random& random, int cell, double emitInterval, double startAlpha, double endAlpha, double lifetime,
                                   GeneratorType type, double speed, double acceleration, double duration) const {
    // Tested before the prototype is allocated, so nothing is left behind when there is no target.
    if (!target) return nullptr;
    Particle* prototype =
        new Particle(random, cell, kParticleSize, kParticleSize, emitInterval, startAlpha, endAlpha, lifetime);
    return new ParticleSystem(prototype, type, target, speed, acceleration, duration);
}

// A kind number kept in a slot can be turned back into an instance here; a new kind needs its own
// case or it comes back as null.
Item* Item::create(int kind) {
    switch (kind) {
        case kGold: return new Gold();
        case kAmulet: return new Amulet();
        case kBoots: return new Boots();
        case kSword: return new Sword();
        case kPotionLife: return new PotionLife();
        case kPotionPoison: return new PotionPoison();
        case kPotionHaste: return new PotionHaste();
        case kPotionSlow: return new PotionSlow();
        case kPotionChange: return new PotionChange();
        default: return nullptr;
    }
}

// After a plain copy the target still points at the source's hero; links gives the matching hero
// on the copy's side.
void Item::relinkTarget(const EntityLinks& links) { target = links(target); }
