/*
 * Checks how an item lying on the ground passes to a hero when its update finds an overlap in the
 * entity list. The item offers itself to the entity it touches: a potion goes into a free slot,
 * gold raises a counter, and a refused item stays as it was. Taking an item into a slot also hands
 * over ownership, so the tests delete an item themselves only if it was refused. Each test puts
 * the item at a chosen spot and runs update directly, without a match around it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Doubles.h"
#include "items/Gold.h"
#include "items/Item.h"
#include "items/PotionHaste.h"
#include "items/PotionLife.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
const char* const kLoot = "resources/sound/loot.wav";
const char* const kGoldSound = "resources/sound/gold.wav";

// Slots are tried from the lowest index, and only as many as the hero's class may use. The item
// must land in the expected slot and leave the other listed slots as they were.
TEST(PickUp, TakesTheFirstFreeUsableSlot) {
    struct Case {
        const char* name;
        int heroClass;
        std::vector<int> before;  // slot kinds before the touch
        int expectedSlot;         // -1: refused
    } cases[] = {
        {"empty warrior", Player::kWarrior, {-1}, 0},
        {"empty mage", Player::kMage, {-1}, 0},
        {"rogue with its first slot full", Player::kRogue, {Item::kSword, -1}, 1},
        {"rogue with only its second slot full", Player::kRogue, {-1, Item::kSword}, 0},
        {"full warrior", Player::kWarrior, {Item::kAmulet}, -1},
        {"full rogue", Player::kRogue, {Item::kAmulet, Item::kBoots}, -1},
        // Slots past slotCount are room, not inventory.
        {"full mage with spare room", Player::kMage, {Item::kBoots, -1, -1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHero hero(c.heroClass);
        // Only the kind is set, and slotItem stays null. The kind alone therefore marks a slot as
        // full, and the untouched slots are expected to hold a null item further down.
        for (size_t i = 0; i < c.before.size(); ++i) hero.slotKind[i] = c.before[i];
        // A raw pointer, because the owner depends on the outcome: a hero that takes the item owns
        // it through the slot, otherwise the test deletes it.
        Item* item = new PotionHaste();
        item->position = hero.position;
        const EntityList entities{&hero, item};

        item->update(kDt, nullptr, entities);

        for (size_t i = 0; i < c.before.size(); ++i) {
            if (static_cast<int>(i) == c.expectedSlot) {
                EXPECT_EQ(hero.slotKind[i], Item::kPotionHaste);
                EXPECT_EQ(hero.slotItem[i], item);
            } else {
                EXPECT_EQ(hero.slotKind[i], c.before[i]) << "slot " << i;
                EXPECT_EQ(hero.slotItem[i], nullptr) << "slot " << i;
            }
        }
        const bool taken = c.expectedSlot >= 0;
        EXPECT_EQ(item->pickedUp, taken);
        // A taken item also counts as dead, although the object lives on in the slot.
        EXPECT_EQ(item->isDead(), taken);
        if (taken) {
            EXPECT_EQ(soundsOf({&hero, item}), std::vector<std::string>{kLoot});
        } else {
            EXPECT_TRUE(soundsOf({&hero, item}).empty());
            delete item;  // never reached a slot
        }
    }
}

// A refusal must leave no mark on the item. The same object is refused while the warrior's single
// slot is full and is taken on the next update after the slot is emptied.
TEST(PickUp, RefusedItemIsOfferedAgainOnceASlotFrees) {
    TestHero hero(Player::kWarrior);
    hero.slotKind[0] = Item::kSword;
    std::unique_ptr<Item> item(new PotionLife());
    item->position = hero.position;
    const EntityList entities{&hero, item.get()};

    item->update(kDt, nullptr, entities);
    ASSERT_FALSE(item->pickedUp);

    hero.slotKind[0] = Player::kEmptySlot;
    item->update(kDt, nullptr, entities);
    EXPECT_TRUE(item->pickedUp);
    EXPECT_EQ(hero.slotItem[0], item.get());
    // Without the release, both the slot and the unique_ptr would delete the item. Until this
    // point the unique_ptr frees it if the first assertion ends the test early.
    item.release();  // the slot owns it now
}

// The rogue still has a free second slot and the mage stands on the same spot with an empty one,
// so a repeated pick-up would show in either place.
TEST(PickUp, ItemIsTakenOnlyOnce) {
    TestHero rogue(Player::kRogue);
    TestHero mage(Player::kMage, rogue.position);
    Item* item = new PotionLife();
    item->position = rogue.position;
    const EntityList entities{&rogue, &mage, item};

    item->update(kDt, nullptr, entities);
    item->update(kDt, nullptr, entities);
    // This calls the collision handler directly, so the guard against a second taking has to hold
    // there too and not just in update's search.
    item->collisionWith(&mage);

    EXPECT_EQ(rogue.slotItem[0], item);
    EXPECT_EQ(rogue.slotKind[1], Player::kEmptySlot);
    EXPECT_EQ(mage.slotKind[0], Player::kEmptySlot);
    EXPECT_EQ(mage.slotItem[0], nullptr);
    EXPECT_EQ(soundsOf({&rogue, &mage, item}), std::vector<std::string>{kLoot});
}

// Gold bypasses the slots: a full inventory does not refuse it and an empty one does not store it.
// The count goes from 7 to 8 and stays there on the second update, with one sound in total.
TEST(PickUp, GoldCountsWhateverTheInventoryHolds) {
    struct Case {
        const char* name;
        int heroClass;
        std::vector<int> before;
    } cases[] = {
        {"empty warrior", Player::kWarrior, {-1}},
        {"full warrior", Player::kWarrior, {Item::kSword}},
        {"full rogue", Player::kRogue, {Item::kSword, Item::kPotionSlow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHero hero(c.heroClass);
        hero.gold = 7;
        for (size_t i = 0; i < c.before.size(); ++i) hero.slotKind[i] = c.before[i];
        // Gold never enters a slot, so no hero takes ownership and it can live on the stack.
        Gold gold;
        gold.position = hero.position;
        const EntityList entities{&hero, &gold};

        gold.update(kDt, nullptr, entities);
        gold.update(kDt, nullptr, entities);  // still touching: counts once

        EXPECT_EQ(hero.gold, 8);
        EXPECT_TRUE(gold.pickedUp);
        EXPECT_TRUE(gold.isDead());
        EXPECT_EQ(soundsOf({&hero, &gold}), std::vector<std::string>{kGoldSound});
        for (size_t i = 0; i < c.before.size(); ++i) {
            EXPECT_EQ(hero.slotKind[i], c.before[i]);
            EXPECT_EQ(hero.slotItem[i], nullptr);
        }
    }
}

// Monsters, attacks and other items on the same spot must not trigger a pick-up, nor may the item
// itself, which is in the list too. The hero is far off, so a potion in its slot or a coin on its
// count would mean that the overlap test was skipped.
TEST(PickUp, OnlyHeroesTakeItems) {
    const Vector2D spot(800, 800);
    TestMonster monster(spot);
    TestAttack attack(spot);
    PotionLife potion;
    potion.position = spot;
    Gold coin;
    coin.position = spot;
    struct Case {
        const char* name;
        Entity* first;  // reported before the item itself
    } cases[] = {
        {"monster", &monster},
        {"attack", &attack},
        {"another item", &potion},
        {"gold", &coin},
        {"nothing but the item", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hero elsewhere in the list, not touching.
        TestHero hero(Player::kRogue, Vector2D(100, 100));
        PotionHaste haste;
        haste.position = spot;
        Gold gold;
        gold.position = spot;
        // The casts give both pointers one type, which the braced list needs for the loop.
        for (Item* item : {static_cast<Item*>(&haste), static_cast<Item*>(&gold)}) {
            EntityList entities{&hero};
            if (c.first) entities.push_back(c.first);
            entities.push_back(item);
            item->update(kDt, nullptr, entities);
            EXPECT_FALSE(item->pickedUp) << item->kind;
        }
        EXPECT_EQ(hero.slotKind[0], Player::kEmptySlot);
        EXPECT_EQ(hero.gold, 0);
        EXPECT_TRUE(soundsOf({&hero, &haste, &gold, &monster, &attack, &potion, &coin}).empty());
        EXPECT_FALSE(potion.pickedUp);
        EXPECT_FALSE(coin.pickedUp);
    }
}

TEST(PickUp, FirstEntityInListOrderIsTheOneOffered) {
    // A monster ahead of the hero in the list shields the item this tick.
    TestMonster monster(Vector2D(500, 500));
    // The hero stands at its default place, which the monster's box at (500, 500) has to overlap,
    // or nothing would shield the item.
    TestHero hero(Player::kWarrior);
    PotionHaste haste;
    haste.position = hero.position;
    haste.update(kDt, nullptr, EntityList{&monster, &hero, &haste});
    EXPECT_FALSE(haste.pickedUp);
}

// The offset runs along x only. At 47 the boxes share a strip one pixel wide and the item is
// taken; at 48 the edges coincide and it is not. The negative gaps check the same limit with the
// item on the hero's left.
TEST(PickUp, TouchingMeansOverlappingBoxes) {
    // 48-pixel boxes: 47 apart overlap, 48 apart only touch.
    struct Case {
        double gap;
        bool taken;
    } cases[] = {{47, true}, {48, false}, {-47, true}, {-48, false}};
    for (const Case& c : cases) {
        TestHero hero(Player::kWarrior);
        Item* item = new PotionHaste();
        item->position = hero.position.add(Vector2D(c.gap, 0));
        item->update(kDt, nullptr, EntityList{&hero, item});
        EXPECT_EQ(item->pickedUp, c.taken) << c.gap;
        // A taken item now belongs to the hero's slot and must not be deleted here.
        if (!item->pickedUp) delete item;
    }
}

}  // namespace
