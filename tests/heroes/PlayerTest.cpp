/*
 * Drives heroes directly, with no match around them: input events set direction, facing, attacks
 * and item use, and ticks of 1/60 second then move the hero over hand-drawn maps and run down its
 * timers. What a hero produces is left in its own fields, pendingAttack and usedItem, where the
 * tests pick it up. Input must come before the tick, because a step uses the directions held at
 * that moment. Where cases are table rows, a fresh hero is built for each row, so held keys,
 * cooldowns and health do not carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HeroFixtures.h"
#include "heroes/Dagger.h"
#include "heroes/Fireball.h"
#include "heroes/Mage.h"
#include "heroes/Rogue.h"
#include "heroes/SwordSwing.h"
#include "heroes/Warrior.h"

using namespace heroes_test;

namespace {

// Any id other than kMage and kRogue gives a Warrior, so a class added to a table without a branch
// here would be tested as one.
std::unique_ptr<Player> makeHero(int classId) {
    if (classId == Player::kMage) return std::make_unique<Mage>();
    if (classId == Player::kRogue) return std::make_unique<Rogue>();
    return std::make_unique<Warrior>();
}

// Sends the events in order with no map, no entities and no players. That is enough for directions
// and attacks; the test of the item keys calls inputEvent itself with real ones.
void press(Player& hero, const std::vector<InputEvent>& events) {
    for (InputEvent e : events) hero.inputEvent(e, nullptr, EntityList(), nullptr);
}

// Advances whole ticks with the hero as the only entity in the list, so 30 ticks are half a second
// and there is nobody else to meet.
void tick(Player& hero, Map* map, int ticks = 1) {
    for (int i = 0; i < ticks; ++i) hero.update(kTick, map, EntityList{&hero});
}

TEST(HeroClassTest, FreshHeroesCarryTheirClassNumbers) {
    struct Case {
        int classId;
        const char* name;
        int health, damage, speed, slots;
    } cases[] = {
        {Player::kWarrior, "Warrior", 120, 60, 310, 1},
        {Player::kMage, "Mage", 100, 40, 300, 1},
        {Player::kRogue, "Rogue", 80, 20, 330, 2},
    };
    for (const Case& c : cases) {
        auto hero = makeHero(c.classId);
        EXPECT_EQ(hero->getName(), c.name);
        EXPECT_EQ(hero->classId, c.classId) << c.name;
        EXPECT_EQ(hero->health, c.health) << c.name;
        EXPECT_EQ(hero->maxHealth, c.health) << c.name;
        // The displayed value starts level with the real one, so a new hero's bar has nothing to
        // drain.
        EXPECT_EQ(hero->shownHealth, c.health) << c.name;
        EXPECT_EQ(hero->attackDamage, c.damage) << c.name;
        EXPECT_EQ(hero->speed, c.speed) << c.name;
        EXPECT_EQ(hero->slotCount, c.slots) << c.name;
        EXPECT_EQ(hero->type, Entity::kHero) << c.name;
        EXPECT_EQ(hero->orientation, UP) << c.name;
        EXPECT_EQ(hero->gold, 0) << c.name;
        // Goes up to kMaxSlots rather than slotCount, so a slot the class cannot use must start
        // empty too.
        for (int i = 0; i < Player::kMaxSlots; ++i) EXPECT_EQ(hero->slotKind[i], Player::kEmptySlot) << c.name;
    }
}

// Pressing one direction twice must count once, and releasing one that is not held must change
// nothing: DOWN, DOWN gives (0, 1), and a lone RIGHT_RELEASED gives (0, 0), not (-1, 0). In the
// last row LEFT, DOWN and RIGHT sum to (0, 1); letting go of LEFT gives (1, 1) and then of DOWN
// (1, 0), so the hero ends facing RIGHT.
TEST(HeroInputTest, HeldDirectionsSumAndTurnTheHero) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        Vector2D direction;
        Orientation facing;
        // 1 while the hero is mirrored. RIGHT sets it and LEFT clears it, but turning DOWN leaves
        // it alone, so it cannot be worked out from the facing.
        int flip;
    } cases[] = {
        {"left and right cancel, facing from the first", {LEFT_PRESSED, RIGHT_PRESSED}, Vector2D(0, 0), LEFT, 0},
        {"up then right keeps facing up", {UP_PRESSED, RIGHT_PRESSED}, Vector2D(1, -1), UP, 0},
        {"releasing up turns right, mirrored", {UP_PRESSED, RIGHT_PRESSED, UP_RELEASED}, Vector2D(1, 0), RIGHT, 1},
        {"release without a press", {RIGHT_RELEASED}, Vector2D(0, 0), UP, 0},
        {"repeated press", {DOWN_PRESSED, DOWN_PRESSED}, Vector2D(0, 1), DOWN, 0},
        {"repeated release", {LEFT_PRESSED, LEFT_RELEASED, LEFT_RELEASED}, Vector2D(0, 0), LEFT, 0},
        {"stopping keeps the last facing", {RIGHT_PRESSED, RIGHT_RELEASED}, Vector2D(0, 0), RIGHT, 1},
        {"up and down keep the mirror", {RIGHT_PRESSED, RIGHT_RELEASED, DOWN_PRESSED}, Vector2D(0, 1), DOWN, 1},
        {"left clears the mirror", {RIGHT_PRESSED, RIGHT_RELEASED, LEFT_PRESSED}, Vector2D(-1, 0), LEFT, 0},
        {"all four held", {UP_PRESSED, DOWN_PRESSED, LEFT_PRESSED, RIGHT_PRESSED}, Vector2D(0, 0), UP, 0},
        {"an unassigned input still runs the facing step",
         {UP_PRESSED, RIGHT_PRESSED, RIGHT_RELEASED, static_cast<InputEvent>(9)}, Vector2D(0, -1), UP, 0},
        {"one left of three", {LEFT_PRESSED, DOWN_PRESSED, RIGHT_PRESSED, LEFT_RELEASED, DOWN_RELEASED},
         Vector2D(1, 0), RIGHT, 1},
    };
    for (const Case& c : cases) {
        Warrior hero;
        press(hero, c.events);
        EXPECT_EQ(hero.direction.x, c.direction.x) << c.name;
        EXPECT_EQ(hero.direction.y, c.direction.y) << c.name;
        EXPECT_EQ(hero.orientation, c.facing) << c.name;
        EXPECT_EQ(hero.flip, c.flip) << c.name;
    }
}

// Each held axis gets the full step, so a diagonal is longer than a straight walk: UP and LEFT
// together cover about 7.07 pixels in a tick instead of 5. Opposite keys cancel to no step at all.
TEST(HeroMoveTest, StepsAreSpeedTimesHeldDirectionUnnormalised) {
    struct Case {
        std::vector<InputEvent> events;
        double dx, dy;
    } cases[] = {
        {{RIGHT_PRESSED}, 5, 0},
        {{UP_PRESSED}, 0, -5},
        {{UP_PRESSED, LEFT_PRESSED}, -5, -5},  // sqrt(2) * 300 pixels per second
        {{LEFT_PRESSED, RIGHT_PRESSED}, 0, 0},
        {{}, 0, 0},
    };
    auto map = openMap();
    for (const Case& c : cases) {
        Mage hero;  // 300 pixels per second: 5 per tick
        hero.position = cellCentre(20, 20);
        const Vector2D start = hero.position;
        press(hero, c.events);
        tick(hero, map.get());
        // 300 * (1.0 / 60) need not come out as exactly 5 in floating point, hence the tolerance.
        EXPECT_NEAR(hero.position.x - start.x, c.dx, 1e-9);
        EXPECT_NEAR(hero.position.y - start.y, c.dy, 1e-9);
    }
}

TEST(HeroMoveTest, HeroPressedIntoAWallStaysClearAndSlidesAlongIt) {
    // Column 11 is rock (x 704..768); the hero walks right and down beside it.
    auto map = openMap();
    // The whole column is filled because the hero travels 310 pixels down, almost five cells of
    // 64, and must have rock beside it all the way.
    for (int row = 0; row < Map::kCells; ++row) map->setCell(row, 11, Map::kWall);
    Warrior hero;
    // The centre starts at x 672, so the box edge at 684 is 20 pixels from the rock. At 310 / 60,
    // about 5.17 pixels a tick, the fourth step (20.67) would enter it.
    hero.position = cellCentre(10, 10);
    press(hero, {RIGHT_PRESSED, DOWN_PRESSED});
    for (int i = 0; i < 60; ++i) {
        tick(hero, map.get());
        // Checked after every tick, since an overlap put right a tick later would not show at the
        // end. hasMapCollision gives a box, and touchesWall takes a width above zero as an
        // overlap.
        ASSERT_FALSE(touchesWall(hero.hasMapCollision(map.get()))) << "tick " << i;
    }
    // Its 24-pixel map box ends up to a pixel short of the wall.
    EXPECT_GT(hero.position.x, 704 - 12 - 2);
    EXPECT_LT(hero.position.x, 704 - 12);
    // Sixty ticks are one second, so the full 310 pixels down must be there: being held back in x
    // costs nothing in y.
    EXPECT_NEAR(hero.position.y, cellCentre(10, 10).y + 310, 1e-6);
}

// The side to push toward comes from the movement actually made. With speed -300 and RIGHT held
// the hero moves left into column 9; a push chosen by the key would send it further left, deeper
// into the rock, instead of back to the right.
TEST(HeroMoveTest, PushOutFollowsTheStepNotTheInput) {
    struct Case {
        const char* name;
        InputEvent held;
        int speed;
        // Column 9 ends at x 640 and column 11 begins at 704; with a half width of 12 the centre
        // can come no nearer than 652 or 692.
        int wallCol;      // a rock column beside cell column 10
        double minX, maxX;  // where the centre settles
    } cases[] = {
        {"walking left", LEFT_PRESSED, 300, 9, 640 + 12, 640 + 14},
        {"walking right", RIGHT_PRESSED, 300, 11, 704 - 14, 704 - 12},
        {"slowed below zero, holding right", RIGHT_PRESSED, -300, 9, 640 + 12, 640 + 14},
        {"slowed below zero, holding left", LEFT_PRESSED, -300, 11, 704 - 14, 704 - 12},
    };
    for (const Case& c : cases) {
        auto map = openMap();
        for (int row = 0; row < Map::kCells; ++row) map->setCell(row, c.wallCol, Map::kWall);
        Mage hero;
        hero.speed = c.speed;
        hero.position = cellCentre(10, 10);
        press(hero, {c.held});
        // 30 ticks are up to 150 pixels of walking against a gap of 20, so the hero has long
        // settled at the wall.
        tick(hero, map.get(), 30);
        EXPECT_FALSE(touchesWall(hero.hasMapCollision(map.get()))) << c.name;
        EXPECT_GT(hero.position.x, c.minX) << c.name;
        EXPECT_LT(hero.position.x, c.maxX) << c.name;
    }
}

TEST(HeroMoveTest, StandingStillInsideAWallIsNotPushed) {
    // Without a step there is no side to push toward.
    auto map = openMap();
    map->setCell(10, 11, Map::kWall);
    Warrior hero;
    // With 12 pixels to each side the box spans 688 to 712 and so overlaps the rock, which begins
    // at 704, by 8.
    hero.position = Vector2D(700, cellCentre(10, 10).y);
    tick(hero, map.get());
    EXPECT_EQ(hero.position.x, 700);
}

// shownHealth falls gradually: of the gap of 25, half is gone after 15 ticks (87.5) and all of it
// after 30. The five further ticks show that it stops at health rather than running below it. A
// rise is taken over whole in a single tick.
TEST(HeroHealthTest, ShownHealthTrailsDamageAndFollowsHealing) {
    auto map = openMap();
    Mage hero;
    hero.position = cellCentre(20, 20);
    hero.health = 75;  // a blow of 25
    tick(hero, map.get(), 15);
    EXPECT_NEAR(hero.shownHealth, 87.5, 1e-9);
    tick(hero, map.get(), 15);
    EXPECT_NEAR(hero.shownHealth, 75, 1e-9);
    tick(hero, map.get(), 5);
    EXPECT_EQ(hero.shownHealth, 75);
    hero.health = 95;  // healed: the bar jumps up
    tick(hero, map.get());
    EXPECT_EQ(hero.shownHealth, 95);
}

TEST(HeroHealthTest, HurtTimerRunsDownToZero) {
    auto map = openMap();
    Rogue hero;
    hero.position = cellCentre(20, 20);
    hero.hurtTimer = 1.0;
    tick(hero, map.get(), 30);
    EXPECT_NEAR(hero.hurtTimer, 0.5, 1e-9);
    // 61 ticks in all, one more than the second needs, so rounding cannot leave a remainder and
    // the timer must stop at exactly 0 instead of going negative.
    tick(hero, map.get(), 31);
    EXPECT_EQ(hero.hurtTimer, 0.0);
}

TEST(HeroAttackTest, CooldownDropsPressesUntilItRunsOut) {
    struct Case {
        int classId;
        // Half a second is 30 ticks and the Rogue's 0.15 seconds are 9. The rows keep at least one
        // tick away from these, because repeated steps of 1/60 need not add up to exactly the
        // cooldown.
        int ticksBetween;
        bool secondAttack;
    } cases[] = {
        {Player::kWarrior, 0, false}, {Player::kWarrior, 29, false}, {Player::kWarrior, 31, true},
        {Player::kMage, 29, false},   {Player::kMage, 31, true},     {Player::kRogue, 8, false},
        {Player::kRogue, 12, true},
    };
    auto map = openMap();
    for (const Case& c : cases) {
        auto hero = makeHero(c.classId);
        hero->position = cellCentre(20, 20);
        press(*hero, {ATTACK_PRESSED});
        ASSERT_NE(hero->pendingAttack, nullptr);
        delete hero->pendingAttack;  // the match takes it
        // Cleared so that a pointer found here after the second press can only be a new attack.
        hero->pendingAttack = nullptr;
        tick(*hero, map.get(), c.ticksBetween);
        press(*hero, {ATTACK_PRESSED});
        EXPECT_EQ(hero->pendingAttack != nullptr, c.secondAttack) << hero->getName() << " " << c.ticksBetween;
    }
}

TEST(HeroAttackTest, EachClassMakesItsAttackWithItsFacingDamageAndSound) {
    struct Case {
        int classId;
        double cooldown;
        const char* sound;
    } cases[] = {
        {Player::kWarrior, 0.5, "resources/sound/sword.wav"},
        {Player::kMage, 0.5, "resources/sound/fireball.wav"},
        {Player::kRogue, 0.15, "resources/sound/dagger.wav"},
    };
    for (const Case& c : cases) {
        auto hero = makeHero(c.classId);
        // 77 is no class's starting damage (60, 40 and 20), so finding it in the attack proves
        // that the hero's current value was used.
        hero->attackDamage = 77;
        press(*hero, {LEFT_PRESSED, ATTACK_PRESSED});
        // No tick has run since the press, so the cooldown still has its full starting value and
        // can be compared exactly.
        EXPECT_EQ(hero->attackCooldown, c.cooldown);
        EXPECT_EQ(soundsOf(*hero), std::vector<std::string>{c.sound});
        Entity* attack = hero->pendingAttack;
        ASSERT_NE(attack, nullptr);
        EXPECT_EQ(attack->type, Entity::kAttack);
        if (c.classId == Player::kWarrior) {
            auto* swing = dynamic_cast<SwordSwing*>(attack);
            // A failed cast ends the test here, so the fields below are read only from an object
            // of the right type.
            ASSERT_NE(swing, nullptr);
            EXPECT_EQ(swing->owner, hero.get());
            EXPECT_EQ(swing->facing, LEFT);
            EXPECT_EQ(swing->damage, 77);
        } else {
            auto* thrown = dynamic_cast<Projectile*>(attack);
            ASSERT_NE(thrown, nullptr);
            EXPECT_EQ(thrown->owner, hero.get());
            EXPECT_EQ(thrown->facing, LEFT);
            EXPECT_EQ(thrown->damage, 77);
            // Both throwers produce a Projectile, so owner, facing and damage are checked through
            // that base and only the concrete type depends on the class.
            const bool rightKind = c.classId == Player::kMage ? dynamic_cast<Fireball*>(attack) != nullptr
                                                              : dynamic_cast<Dagger*>(attack) != nullptr;
            EXPECT_TRUE(rightKind) << hero->getName();
        }
    }
}

// Reaches the hero's own side of an item use with an item made by the test.
class UsingWarrior : public Warrior {
public:
    using Player::useItem;
};

// Two separate instances take part: the one lying in the slot, which is destroyed, and the one
// passed to useItem, whose action runs and which ends up in usedItem.
TEST(HeroItemTest, UseActsThenEmptiesTheSlotAndHandsOverTheNewInstance) {
    auto map = openMap();
    int destroyed = 0;
    UsingWarrior hero;
    Mage partner;
    Player* players[] = {&hero, &partner};
    hero.slotKind[0] = Item::kPotionLife;
    hero.slotItem[0] = new DummyItem(Item::kPotionLife, &destroyed);
    auto* fresh = new DummyItem(Item::kPotionLife);
    // The action sees the slot still full; the picked-up item goes only afterwards.
    static int kindDuringAction;
    kindDuringAction = 0;
    // onAction is a plain function pointer, so the lambda may capture nothing; it can still write
    // kindDuringAction because that is static.
    fresh->onAction = [](Player* user) { kindDuringAction = user->slotKind[0]; };
    hero.useItem(0, fresh, map.get(), EntityList{&hero, &partner}, players);
    EXPECT_EQ(fresh->actions, 1);
    EXPECT_EQ(fresh->actedOn, &hero);
    // Pointers are compared, so the caller's own array must arrive and not a copy of it.
    EXPECT_EQ(fresh->seenPlayers, players);
    EXPECT_EQ(kindDuringAction, Item::kPotionLife);
    // Exactly one: the old item is neither kept nor deleted twice. fresh was given no counter and
    // cannot add to it.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(hero.slotKind[0], Player::kEmptySlot);
    EXPECT_EQ(hero.slotItem[0], nullptr);
    EXPECT_EQ(hero.usedItem, fresh);
    EXPECT_EQ(fresh->useSounds, 1);
}

TEST(HeroItemTest, EmptySlotsAndTheWarriorsSecondSlotDoNothing) {
    auto map = openMap();
    Warrior hero;
    Rogue partner;
    Player* players[] = {&hero, &partner};
    // A second slot the Warrior cannot use, and an empty first one.
    hero.slotKind[1] = Item::kBoots;
    // Filled by hand although the Warrior's slotCount is 1, so ITEM2_PRESSED must be refused
    // because of the class and not because the slot is empty.
    hero.slotItem[1] = new DummyItem(Item::kBoots);
    for (InputEvent e : {ITEM1_PRESSED, ITEM2_PRESSED}) hero.inputEvent(e, map.get(), EntityList{&hero}, players);
    EXPECT_EQ(hero.slotKind[1], Item::kBoots);
    EXPECT_NE(hero.slotItem[1], nullptr);
    EXPECT_EQ(hero.usedItem, nullptr);
}

}  // namespace
