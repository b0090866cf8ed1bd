/*
 * Checks what using an item does to a pair of heroes: the partner takes the effect and the user
 * earns one gold. The use helper makes an item, runs its action and leaves it with the caller, so
 * that its target, sounds and particles can be examined afterwards. The change potion differs,
 * since it swaps the entries of the players array and sets no target. Further tests look at items
 * by themselves: their use sounds, the particles they give, and the match between a kind's number
 * and the class Item::create makes for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Doubles.h"
#include "items/Gold.h"
#include "items/Item.h"
#include "items/PotionLife.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"
#include "world/Random.h"

namespace {

const char* const kHurt = "resources/sound/hurt.wav";

// The two heroes of a game, in the match's pair.
struct Pair {
    TestHero warrior{Player::kWarrior, Vector2D(300, 300)};
    TestHero mage{Player::kMage, Vector2D(900, 700)};
    // Points at the members above, so a copied Pair would still point into the old one. The change
    // potion swaps these two entries; warrior and mage themselves stay put.
    Player* players[2] = {&warrior, &mage};
};

// The user must be one of the pair's heroes. The action gets no map and an empty entity list,
// which is enough for the kinds used here. Each call frees the item of the call before, so look at
// that one first. A failed ASSERT_NE leaves only this helper, not the calling test.
void use(int kind, Pair& pair, Player* user, std::unique_ptr<Item>& instance) {
    instance.reset(Item::create(kind));
    ASSERT_NE(instance, nullptr);
    instance->action(nullptr, EntityList{}, pair.players, user);
}

TEST(ItemUse, EffectLandsOnThePartnerAndTheUserEarnsGold) {
    struct Start {
        int health, maxHealth, speed, classId, attackDamage;
    };
    struct End {
        int health, speed, classId, attackDamage;
        double hurtTimer;
    };
    // Life adds 20 but stops at maxHealth: 95 and 80 both become 100, 70 becomes 90. Poison takes
    // 15 and stops at 0, so 14 gives 0 and 16 gives 1, and it sets the hurt timer. Haste adds 20
    // to speed; slow takes 15 with no floor, so 10 becomes -5. Gear sets the class and adds 5
    // damage even when the class is already the right one, as 12 becoming 17 shows.
    struct Case {
        const char* name;
        int kind;
        Start partner;
        End expected;
    } cases[] = {
        {"life to the cap from 95", Item::kPotionLife, {95, 100, 200, 1, 10}, {100, 200, 1, 10, 0.0}},
        {"life to the cap from 80", Item::kPotionLife, {80, 100, 200, 1, 10}, {100, 200, 1, 10, 0.0}},
        {"life below the cap", Item::kPotionLife, {70, 100, 200, 1, 10}, {90, 200, 1, 10, 0.0}},
        {"poison at 15", Item::kPotionPoison, {15, 100, 200, 1, 10}, {0, 200, 1, 10, 1.0}},
        {"poison at 14", Item::kPotionPoison, {14, 100, 200, 1, 10}, {0, 200, 1, 10, 1.0}},
        {"poison at 16", Item::kPotionPoison, {16, 100, 200, 1, 10}, {1, 200, 1, 10, 1.0}},
        {"haste", Item::kPotionHaste, {100, 100, 200, 1, 10}, {100, 220, 1, 10, 0.0}},
        {"slow", Item::kPotionSlow, {100, 100, 200, 1, 10}, {100, 185, 1, 10, 0.0}},
        {"slow past zero", Item::kPotionSlow, {100, 100, 10, 1, 10}, {100, -5, 1, 10, 0.0}},
        {"amulet", Item::kAmulet, {100, 100, 200, 0, 10}, {100, 200, 1, 15, 0.0}},
        {"boots", Item::kBoots, {100, 100, 200, 0, 10}, {100, 200, 2, 15, 0.0}},
        {"sword", Item::kSword, {100, 100, 200, 2, 10}, {100, 200, 0, 15, 0.0}},
        {"sword to a warrior already", Item::kSword, {100, 100, 200, 0, 12}, {100, 200, 0, 17, 0.0}},
    };
    for (const Case& c : cases) {
        // Each row runs with either hero as the user, so an item that took a fixed place in the
        // array as the partner would fail one of the two runs.
        for (int userIndex = 0; userIndex < 2; ++userIndex) {
            SCOPED_TRACE(std::string(c.name) + (userIndex == 0 ? ", first hero uses" : ", second hero uses"));
            Pair pair;
            Player* user = pair.players[userIndex];
            Player* partner = pair.players[1 - userIndex];
            partner->health = c.partner.health;
            partner->maxHealth = c.partner.maxHealth;
            partner->speed = c.partner.speed;
            partner->classId = c.partner.classId;
            partner->attackDamage = c.partner.attackDamage;
            // Kept from before the use, because the user is a warrior in one run and a mage in the
            // other.
            const int userClass = user->classId;
            std::unique_ptr<Item> item;
            use(c.kind, pair, user, item);

            EXPECT_EQ(partner->health, c.expected.health);
            EXPECT_EQ(partner->speed, c.expected.speed);
            EXPECT_EQ(partner->classId, c.expected.classId);
            EXPECT_EQ(partner->attackDamage, c.expected.attackDamage);
            EXPECT_EQ(partner->hurtTimer, c.expected.hurtTimer);
            EXPECT_EQ(partner->gold, 0);
            EXPECT_EQ(user->gold, 1);
            // The user gets nothing but the coin.
            EXPECT_EQ(user->health, 100);
            EXPECT_EQ(user->speed, 200);
            EXPECT_EQ(user->classId, userClass);
            EXPECT_EQ(user->attackDamage, 10);
            EXPECT_EQ(user->hurtTimer, 0.0);
            EXPECT_EQ(item->target, partner);
            EXPECT_EQ(pair.players[userIndex], user);
            // Poison hurts the partner audibly; nothing else makes a sound of its own.
            const std::vector<std::string> hurt(c.kind == Item::kPotionPoison ? 1 : 0, kHurt);
            EXPECT_EQ(soundsOf({partner}), hurt);
            // The action leaves no cue on the item: its use sound comes from the separate
            // playUseSound call.
            EXPECT_TRUE(soundsOf({user, item.get()}).empty());
        }
    }
}

// Each use takes another 15, with nothing stopping it at zero: 20, 5, -10, -25. The three uses
// also earn three coins, one each.
TEST(ItemUse, SlowKeepsLoweringSpeedPastZero) {
    Pair pair;
    pair.mage.speed = 20;
    std::unique_ptr<Item> item;
    const int expected[] = {5, -10, -25};
    for (int speed : expected) {
        use(Item::kPotionSlow, pair, &pair.warrior, item);
        EXPECT_EQ(pair.mage.speed, speed);
    }
    EXPECT_EQ(pair.warrior.gold, 3);
}

// The direction and held flags follow the place in players, not the hero. The first place starts
// as the warrior with right and down held; after the swap it is the mage, who now has those keys
// and direction (1, 1). Without this a hero would go on moving by keys that another player holds.
TEST(ItemUse, ChangeTradesHeroesAndHeldKeysAndTwiceRestores) {
    for (int userIndex = 0; userIndex < 2; ++userIndex) {
        SCOPED_TRACE(userIndex == 0 ? "first hero uses" : "second hero uses");
        Pair pair;
        // The warrior's player holds right and down, the mage's player up and left.
        pair.warrior.direction = Vector2D(1, 1);
        pair.warrior.rightHeld = true;
        pair.warrior.downHeld = true;
        pair.mage.direction = Vector2D(-1, -1);
        pair.mage.upHeld = true;
        pair.mage.leftHeld = true;
        // Fetched once, before the swap, so it names a hero and not a place. The same hero uses
        // both potions from different places, which is why both coins end up with it.
        Player* user = pair.players[userIndex];
        std::unique_ptr<Item> item;

        use(Item::kPotionChange, pair, user, item);

        EXPECT_EQ(pair.players[0], &pair.mage);
        EXPECT_EQ(pair.players[1], &pair.warrior);
        EXPECT_EQ(pair.warrior.direction.x, -1);
        EXPECT_EQ(pair.warrior.direction.y, -1);
        EXPECT_TRUE(pair.warrior.upHeld && pair.warrior.leftHeld);
        EXPECT_FALSE(pair.warrior.downHeld || pair.warrior.rightHeld);
        EXPECT_EQ(pair.mage.direction.x, 1);
        EXPECT_EQ(pair.mage.direction.y, 1);
        EXPECT_TRUE(pair.mage.rightHeld && pair.mage.downHeld);
        EXPECT_FALSE(pair.mage.upHeld || pair.mage.leftHeld);
        // The heroes stay where they are, with their own class and health.
        EXPECT_EQ(pair.warrior.position.x, 300);
        EXPECT_EQ(pair.mage.position.x, 900);
        EXPECT_EQ(pair.warrior.classId, Player::kWarrior);
        EXPECT_EQ(user->gold, 1);
        EXPECT_EQ(item->target, nullptr);

        use(Item::kPotionChange, pair, user, item);

        EXPECT_EQ(pair.players[0], &pair.warrior);
        EXPECT_EQ(pair.players[1], &pair.mage);
        EXPECT_EQ(pair.warrior.direction.x, 1);
        EXPECT_TRUE(pair.warrior.rightHeld && pair.warrior.downHeld);
        EXPECT_FALSE(pair.warrior.upHeld || pair.warrior.leftHeld);
        EXPECT_EQ(pair.mage.direction.x, -1);
        EXPECT_EQ(pair.mage.direction.y, -1);
        EXPECT_TRUE(pair.mage.upHeld && pair.mage.leftHeld);
        EXPECT_FALSE(pair.mage.downHeld || pair.mage.rightHeld);
        EXPECT_EQ(user->gold, 2);
        // The second swap has put the places back, so this index is the other hero again.
        EXPECT_EQ(pair.players[1 - userIndex]->gold, 0);
    }
}

// The items are made without a user, so the sound depends on the kind alone. The comparison is
// with a list of one path, so a second cue would fail too.
TEST(ItemUse, EachKindPlaysItsOwnSound) {
    struct Case {
        int kind;
        const char* path;
    } cases[] = {
        {Item::kAmulet, "resources/sound/gear_amulet.wav"},  {Item::kBoots, "resources/sound/gear_boots.wav"},
        {Item::kSword, "resources/sound/gear_sword.wav"},    {Item::kPotionLife, "resources/sound/heal.wav"},
        {Item::kPotionPoison, "resources/sound/poison.wav"}, {Item::kPotionHaste, "resources/sound/haste.wav"},
        {Item::kPotionSlow, "resources/sound/slow.wav"},     {Item::kPotionChange, "resources/sound/swap.wav"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Item> item(Item::create(c.kind));
        item->playUseSound();
        EXPECT_EQ(soundsOf({item.get()}), std::vector<std::string>{c.path}) << c.kind;
    }
}

// The three pieces of gear differ only in their cell, while the potions also vary in movement and
// timing. Size and lifetime are the same for every row and are checked as constants below.
TEST(ItemUse, UseParticlesFollowThePartner) {
    struct Case {
        int kind;
        int cell;
        double interval, startAlpha, endAlpha;
        GeneratorType type;
        double speed, acceleration, duration;
    } cases[] = {
        {Item::kSword, 10, 0.03, 1.0, 0.0, CONVERGE, 120, 0, 0.3},
        {Item::kAmulet, 11, 0.03, 1.0, 0.0, CONVERGE, 120, 0, 0.3},
        {Item::kBoots, 12, 0.03, 1.0, 0.0, CONVERGE, 120, 0, 0.3},
        {Item::kPotionLife, 13, 0.015, 1.0, 0.3, RISE_SPINNING, 160, 0, 0.2},
        {Item::kPotionPoison, 14, 0.03, 1.0, 0.3, RISE_SPINNING, 120, 0, 0.4},
        {Item::kPotionHaste, 15, 0.03, 1.0, 0.0, RISE, 160, 100, 0.3},
        {Item::kPotionSlow, 16, 0.03, 1.0, 0.0, FALL, 160, 100, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Pair pair;
        std::unique_ptr<Item> item;
        // The mage uses the item, so the warrior at (300, 300) is the one to follow. The mage
        // stands elsewhere, and following the wrong hero would show in the origin too.
        use(c.kind, pair, &pair.mage, item);
        Random random;
        std::unique_ptr<ParticleSystem> effect(item->getUseParticles(random));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->followed, &pair.warrior);
        EXPECT_EQ(effect->origin.x, 300);
        EXPECT_EQ(effect->origin.y, 300);
        EXPECT_EQ(effect->type, c.type);
        EXPECT_EQ(effect->speed, c.speed);
        EXPECT_EQ(effect->acceleration, c.acceleration);
        EXPECT_EQ(effect->duration, c.duration);
        EXPECT_EQ(effect->elapsed, 0.0);
        // A new effect has no specks yet; their settings are read from its prototype.
        EXPECT_TRUE(effect->liveParticles.empty());
        const Particle& p = *effect->prototype;
        EXPECT_EQ(p.cell, c.cell);
        EXPECT_EQ(p.width, 32);
        EXPECT_EQ(p.height, 32);
        EXPECT_EQ(p.emitInterval, c.interval);
        EXPECT_EQ(p.startAlpha, c.startAlpha);
        EXPECT_EQ(p.endAlpha, c.endAlpha);
        EXPECT_EQ(p.lifetime, 0.4);
    }
}

TEST(ItemUse, KindsWithoutAUseEffectGiveNoParticles) {
    Random random;
    // A copy from before the calls. Comparing with it at the end shows that a call giving no
    // particles draws no random number, which would shift every later draw from the same
    // generator.
    const Random untouched = random;
    Pair pair;
    std::unique_ptr<Item> item;
    use(Item::kPotionChange, pair, &pair.warrior, item);
    EXPECT_EQ(item->getUseParticles(random), nullptr);
    Gold gold;
    EXPECT_EQ(gold.getUseParticles(random), nullptr);
    // An instance no hero has used has nobody to follow.
    PotionLife unused;
    EXPECT_EQ(unused.getUseParticles(random), nullptr);
    EXPECT_TRUE(random == untouched);
}

// Unlike a use effect, this one follows nobody and stays at the gold's own position. Its settings
// are those of the life potion except for the cell.
TEST(ItemUse, TakenGoldLeavesAFountainOfSpecks) {
    Gold gold;
    // The half in x would be lost if the origin were rounded to whole units.
    gold.position = Vector2D(1234.5, 640);
    Random random;
    std::unique_ptr<ParticleSystem> effect(gold.getDeathParticles(random));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->followed, nullptr);
    EXPECT_EQ(effect->origin.x, 1234.5);
    EXPECT_EQ(effect->origin.y, 640);
    EXPECT_EQ(effect->type, RISE_SPINNING);
    EXPECT_EQ(effect->speed, 160);
    EXPECT_EQ(effect->acceleration, 0);
    EXPECT_EQ(effect->duration, 0.2);
    const Particle& p = *effect->prototype;
    EXPECT_EQ(p.cell, 9);
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 32);
    EXPECT_EQ(p.emitInterval, 0.015);
    EXPECT_EQ(p.startAlpha, 1.0);
    EXPECT_EQ(p.endAlpha, 0.3);
    EXPECT_EQ(p.lifetime, 0.4);

    // Counts through the kinds by number, so it needs them to be consecutive from kAmulet to
    // kPotionChange. None of these gives death particles.
    for (int kind = Item::kAmulet; kind <= Item::kPotionChange; ++kind) {
        std::unique_ptr<Item> item(Item::create(kind));
        EXPECT_EQ(item->getDeathParticles(random), nullptr) << kind;
    }
}

// A slot keeps only its item's number and makes a fresh item from it when it is used:
// every number makes a kind of its own, which says that number back.
TEST(ItemUse, EveryKindsNumberMakesAKindOfItsOwnThatSaysItBack) {
    // Type information lives as long as the program, so these pointers stay good after each item
    // is freed.
    std::vector<const std::type_info*> kinds;
    for (int kind = Item::kGold; kind <= Item::kPotionChange; ++kind) {
        const std::unique_ptr<Item> item(Item::create(kind));
        ASSERT_NE(item, nullptr) << kind;
        EXPECT_EQ(item->kind, kind);
        EXPECT_EQ(item->type, Entity::kItem) << kind;
        // Through a reference to a polymorphic object typeid gives its real class, so two numbers
        // sharing one class are caught even if each item reports its own kind.
        const Item& one = *item;
        for (const std::type_info* other : kinds) EXPECT_TRUE(*other != typeid(one)) << kind << " makes another's kind";
        kinds.push_back(&typeid(one));
    }
    // Numbers just outside the range give null instead of some default item, so a caller has to
    // check before using the result.
    for (int outside : {Item::kGold - 1, Item::kPotionChange + 1, -1}) EXPECT_EQ(Item::create(outside), nullptr) << outside;
}

}  // namespace
