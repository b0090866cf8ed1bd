#include "heroes/Player.h"

#include "engine/Sound.h"
#include "items/Item.h"

ALLEGRO_SAMPLE* Player::hurtSound = nullptr;
ALLEGRO_SAMPLE* Player::missSound = nullptr;
ALLEGRO_SAMPLE* Player::swordSound = nullptr;
ALLEGRO_SAMPLE* Player::fireballSound = nullptr;
ALLEGRO_SAMPLE* Player::daggerSound = nullptr;

// Stub until the heroes land.
Player::Player() {
    type = kHero;
    for (int i = 0; i < kMaxSlots; ++i) {
        slotKind[i] = kEmptySlot;
        slotItem[i] = nullptr;
    }
}

Player::~Player() {
    for (Item* item : slotItem) delete item;
    delete pendingAttack;
    delete usedItem;
}

BoundingBox Player::hasMapCollision(Map* map) { return Entity::hasMapCollision(map); }

void Player::update(double, Map*, const EntityList&) {}

bool Player::isDead() { return health <= 0; }

void Player::inputEvent(InputEvent, Map*, const EntityList&, Player**) {}

void Player::playHurtSound() { Sound::play(hurtSound, "resources/sound/hurt.wav"); }

void Player::playMissSound() { Sound::play(missSound, "resources/sound/miss.wav"); }

void Player::renderWeakness() {}
