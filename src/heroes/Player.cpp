#include "heroes/Player.h"

#include <cmath>

#include "world/StateHash.h"
#include "world/Camera.h"
#include "engine/Assets.h"
#include "items/Item.h"
#include "monsters/Monster.h"

ALLEGRO_SAMPLE* Player::hurtSound = nullptr;
ALLEGRO_SAMPLE* Player::missSound = nullptr;
ALLEGRO_SAMPLE* Player::swordSound = nullptr;
ALLEGRO_SAMPLE* Player::fireballSound = nullptr;
ALLEGRO_SAMPLE* Player::daggerSound = nullptr;

namespace {
// The health bar closes on the real health at this many points per second.
constexpr double kShownHealthFall = 50.0;
// Side of a class icon in weakness.png.
constexpr int kIconSize = 16;
// World pixels walked per frame of the walk: a step of the feet about every 0.15 s.
constexpr double kStridePixels = 24.0;
// The lunge of an attack holds for its first moments.
constexpr double kLungeSeconds = 0.15;
// Steps per breath frame.
constexpr int kBreathSteps = 32;
// The hurt rim shows and hides this many times a second.
constexpr double kBlinksPerSecond = 8.0;

// Which of `frames` frames a walked coordinate is in, going either way.
int walked(double coordinate, int frames) {
    const long stride = static_cast<long>(coordinate / kStridePixels);
    return static_cast<int>(((stride % frames) + frames) % frames);
}
}  // namespace

Player::Player() {
    type = kHero;
    orientation = UP;
    flip = 0;
    width = kSize;
    height = kSize;
    for (int i = 0; i < kMaxSlots; ++i) {
        slotKind[i] = kEmptySlot;
        slotItem[i] = nullptr;
    }
}

Player::~Player() {
    // Deleting null does nothing, so empty slots and absent objects need no test.
    for (Item* item : slotItem) delete item;
    delete pendingAttack;
    delete usedItem;
}

void Player::setClassValues(int id, int startHealth, int damage, int startSpeed, int slots) {
    classId = startClass = id;
    health = startHealth;
    maxHealth = startHealth;
    shownHealth = startHealth;
    attackDamage = damage;
    speed = startSpeed;
    slotCount = slots;
}

BoundingBox Player::hasMapCollision(Map* map) {
    // Walls are tested with a box half the hero's size, 24 x 24 for 48 pixels, so the picture may
    // overlap a wall a little. Touches between entities use the full entityBox.
    return firstWallHit(map, boxAround(width / 4, height / 4, width / 2, height / 2));
}

void Player::update(double dt, Map* map, const EntityList&) {
    // The bar follows a heal at once and falls behind damage.
    shownHealth -= kShownHealthFall * dt;
    // After a drop from 100 to 60 the bar takes 0.8 seconds to close, and this line stops it at
    // the real value.
    if (health > shownHealth) shownHealth = health;

    hurtTimer -= dt;
    if (hurtTimer <= 0) hurtTimer = 0;

    // Not normalised: a diagonal step is longer than a straight one.
    const Vector2D step = direction.mult(dt * speed);
    // One axis at a time, so a wall that blocks x leaves y free and the hero slides along it. The
    // half extents passed here must match the box in hasMapCollision, or the push would miss the
    // wall's edge.
    moveAxis(position.x, step.x, width / 4, map, true);
    moveAxis(position.y, step.y, height / 4, map, false);

    if (attackCooldown > 0) {
        attackCooldown -= dt;
        if (attackCooldown <= 0) attackCooldown = 0;
    }
}

void Player::moveAxis(double& coordinate, double step, int halfExtent, Map* map, bool horizontal) {
    coordinate += step;
    // A miss returns the all-zero box, whose extent of 0 is how the test below tells it from a
    // wall.
    const BoundingBox wall = hasMapCollision(map);
    const double wallMin = horizontal ? wall.getMinX() : wall.getMinY();
    const double wallMax = horizontal ? wall.getMaxX() : wall.getMaxY();
    // Pushed back by the sign of the step, which a negative speed turns against the input.
    if (wallMax - wallMin > 0 && step != 0) coordinate = pushedOut(coordinate, halfExtent, wallMin, wallMax, step > 0);
}

bool Player::isDead() { return health <= 0; }

void Player::inputEvent(InputEvent event, Map* map, const EntityList& entities, Player** players) {
    switch (event) {
        case UP_PRESSED:
            // Each press adds to the direction and its release takes the same amount back. The
            // flag lets a repeated press or a stray release pass without effect, so no drift is
            // left behind. Opposite keys held together cancel to 0.
            if (!upHeld) { upHeld = true; direction.y -= 1; }
            break;
        case UP_RELEASED:
            if (upHeld) { upHeld = false; direction.y += 1; }
            break;
        case DOWN_PRESSED:
            if (!downHeld) { downHeld = true; direction.y += 1; }
            break;
        case DOWN_RELEASED:
            if (downHeld) { downHeld = false; direction.y -= 1; }
            break;
        case LEFT_PRESSED:
            if (!leftHeld) { leftHeld = true; direction.x -= 1; }
            break;
        case LEFT_RELEASED:
            if (leftHeld) { leftHeld = false; direction.x += 1; }
            break;
        case RIGHT_PRESSED:
            if (!rightHeld) { rightHeld = true; direction.x += 1; }
            break;
        case RIGHT_RELEASED:
            if (rightHeld) { rightHeld = false; direction.x -= 1; }
            break;
        case ATTACK_PRESSED:
            // Presses during the cooldown are dropped, not queued.
            if (attackCooldown <= 0) prepareAttack();
            break;
        case ITEM1_PRESSED:
            useSlot(0, map, entities, players);
            break;
        case ITEM2_PRESSED:
            // A hero with a single slot ignores the second item key.
            if (slotCount > 1) useSlot(1, map, entities, players);
            break;
    }
    faceHeldDirection();
}

void Player::useSlot(int i, Map* map, const EntityList& entities, Player** players) {
    if (slotKind[i] == kEmptySlot) return;
    // The effect always comes from a new instance, never from the item picked up.
    useItem(i, Item::create(slotKind[i]), map, entities, players);
}

void Player::useItem(int i, Item* fresh, Map* map, const EntityList& entities, Player** players) {
    // This method owns fresh from the call on, so it is freed even when nothing gets used.
    if (slotKind[i] == kEmptySlot || !fresh) {
        delete fresh;
        return;
    }
    fresh->action(map, entities, players, this);
    // Even when the action swapped the two heroes, the slot emptied is this hero's.
    delete slotItem[i];
    slotKind[i] = kEmptySlot;
    slotItem[i] = nullptr;
    // usedItem holds one item only, so the previous one goes before the new one is kept. The new
    // one has to live on past its action, since its sound is made on it afterwards.
    delete usedItem;
    usedItem = fresh;
    usedItem->playUseSound();
}

void Player::faceHeldDirection() {
    // The flags add up as 0 or 1 each. With none held the sum is 0 as well, so a hero that stops
    // keeps its last facing.
    const int held = upHeld + downHeld + leftHeld + rightHeld;
    // Walking diagonally keeps the facing from before the second direction.
    if (held != 1) return;
    // Up and down leave flip alone, so the mirroring of the last sideways facing stays.
    if (upHeld) orientation = UP;
    if (downHeld) orientation = DOWN;
    if (leftHeld) {
        orientation = LEFT;
        flip = 0;
    }
    if (rightHeld) {
        orientation = RIGHT;
        flip = ALLEGRO_FLIP_HORIZONTAL;
    }
}

void Player::launchAttack(Entity* attack, double cooldown, ALLEGRO_SAMPLE*& sound, const char* soundPath) {
    attackCooldown = cooldown;
    delete pendingAttack;  // The match takes each attack after the hero's update, before a next one can be made.
    pendingAttack = attack;
    makeSound(sound, soundPath);
}

int Player::frameColumn(int step, double cooldown) const {
    if (attackCooldown > cooldown - kLungeSeconds) return kLungeColumn;
    if (direction.x != 0) return kWalkColumn + walked(position.x, kWalkFrames);
    if (direction.y != 0) return kWalkColumn + walked(position.y, kWalkFrames);
    // The two heroes breathe out of step with each other.
    return kBreathColumn + (step / kBreathSteps + startClass) % 2;
}

bool Player::hurtRimShown() const {
    // Shown from the blow on: the eighths of a second left, counted up, are even.
    return hurtTimer > 0 && static_cast<long>(std::ceil(hurtTimer * kBlinksPerSecond)) % 2 == 0;
}

void Player::drawHero(const Camera& camera, ALLEGRO_BITMAP* frames, double cooldown) {
    if (frames) {
        const Vector2D s = camera.toScreen(position);
        const float x = s.x - width / 2;
        const float y = s.y - height / 2;
        const float column = frameColumn(camera.step, cooldown) * width;
        const ALLEGRO_COLOR opaque = al_map_rgb(255, 255, 255);
        al_draw_tinted_scaled_bitmap(frames, opaque, column, 0, width, height, x, y, width, height, flip);
        if (hurtRimShown())
            al_draw_tinted_scaled_bitmap(frames, opaque, column, height, width, height, x, y, width, height, flip);
    }
    renderWeakness(camera);
}

void Player::drawPortrait(ALLEGRO_BITMAP* sheet, int x, int y) {
    if (!sheet) return;
    // Flags of 0 keep the portrait unmirrored whichever way the hero faces.
    al_draw_tinted_scaled_bitmap(sheet, al_map_rgb(255, 255, 255), 0, 0, width, height, x, y, width, height, 0);
}

void Player::playHurtSound() { makeSound(hurtSound, "resources/sound/hurt.wav"); }

void Player::playMissSound() { makeSound(missSound, "resources/sound/miss.wav"); }

void Player::renderWeakness(const Camera& camera) {
    const Vector2D s = camera.toScreen(position);
    renderClassIcon(s.x - kIconSize / 2, s.y - height);
}

void Player::renderClassIcon(float x, float y) const {
    ALLEGRO_BITMAP* icons = Assets::load(Monster::weaknessImg, "resources/graphics/weakness.png");
    if (!icons) return;
    al_draw_tinted_scaled_bitmap(icons, al_map_rgba_f(1, 1, 1, 1), kIconSize * classId, 0, kIconSize, kIconSize, x, y,
                                 kIconSize, kIconSize, 0);
}

void Player::hashInto(StateHash& hash) const {
    Entity::hashInto(hash);
    hash.add(health);
    hash.add(shownHealth);
    hash.add(attackDamage);
    hash.add(speed);
    hash.add(slotCount);
    for (int i = 0; i < kMaxSlots; ++i) {
        hash.add(slotKind[i]);
        hash.add(slotItem[i] != nullptr);
        hash.makeRoom();
        if (slotItem[i]) slotItem[i]->hashInto(hash);
    }
    hash.add(classId);
    hash.add(hurtTimer);
    hash.add(upHeld);
    hash.add(downHeld);
    hash.add(leftHeld);
    hash.add(rightHeld);
    hash.add(maxHealth);
    hash.add(gold);
    hash.add(attackCooldown);
}

// Gives the copy objects of its own: clones in the slots, and neither a pending attack nor a used
// item. A pointer shared with this hero would be deleted by both destructors.
Player* Player::copySlots(Player* copy) const {
    for (int i = 0; i < kMaxSlots; ++i) copy->slotItem[i] = slotItem[i] ? slotItem[i]->clone() : nullptr;
    copy->pendingAttack = nullptr;
    copy->usedItem = nullptr;
    return copy;
}

void Player::dropPending() {
    delete pendingAttack;
    delete usedItem;
    pendingAttack = nullptr;
    usedItem = nullptr;
}

void Player::keepSlots(Item* const own[kMaxSlots], const Player& same, const EntityLinks& links) {
    for (int i = 0; i < kMaxSlots; ++i) {
        slotItem[i] = own[i];
        if (own[i]) own[i]->assign(*same.slotItem[i], links);
    }
    pendingAttack = nullptr;
    usedItem = nullptr;
}
