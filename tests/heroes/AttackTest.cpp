/*
 * Checks what a sword swing, a fireball and a dagger do to whatever they meet, and how each of
 * them moves and ends. The strike cases call collisionWith directly, so only damage, immunity,
 * gold and sounds are in play; the others drive update with a map and an entity list, where
 * geometry, walls and list order decide the outcome. An attack goes on using the owner passed to
 * it, for its class, its gold and the miss sound, so the owner has to outlive it. No test updates
 * a monster, so hurt and slow timers stand still between ticks.
 */
#include <gtest/gtest.h>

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

// The miss is looked for among the owner's sounds, the kill among the monster's.
const char* const kMiss = "resources/sound/miss.wav";
const char* const kKill = "resources/sound/kill.wav";

// Failure messages print these as numbers: 0 sword, 1 fireball, 2 dagger.
enum AttackKind { kSword, kFire, kKnife };

// The sword is the fallback for a kind not matched above it. The owner is only borrowed, while the
// caller owns the attack returned.
std::unique_ptr<Entity> makeAttack(AttackKind kind, Player* owner, Orientation facing, int damage) {
    if (kind == kFire) return std::make_unique<Fireball>(owner, facing, damage);
    if (kind == kKnife) return std::make_unique<Dagger>(owner, facing, damage);
    return std::make_unique<SwordSwing>(owner, facing, damage);
}

// Runs an attack tick by tick until it ends; returns the ticks it took.
int runToEnd(Entity& attack, Map* map, const EntityList& list, int limit = 600) {
    // The limit keeps an attack that never ends from hanging the suite. Reaching it looks like a
    // normal return, so a caller that cares must still ask isDead. An attack already dead gives 0
    // and is not updated.
    int ticks = 0;
    while (!attack.isDead() && ticks < limit) {
        attack.update(kTick, map, list);
        ++ticks;
    }
    return ticks;
}

// One blow on one monster: the state before it, then what must be left afterwards. weakness is
// either a single class that can hurt the monster or kAnyHero.
struct StrikeCase {
    const char* name;
    int ownerClass;
    int weakness;
    // Above zero the monster is still flashing from an earlier blow and takes no damage.
    double hurtTimer;
    int health;
    int damage;
    int bounty;
    int healthAfter;
    int goldAfter;  // the owner starts with 10
    double hurtTimerAfter;
    // The hurt sound is counted by the monster itself, while the miss and kill counts are the
    // lengths expected of the owner's and the monster's sound lists.
    int hurtSounds;
    int missSounds;
    int killSounds;
};

TEST(StrikeTest, EveryAttackSlowsHurtsAndPaysTheSameWay) {
    // Damage is taken off and floored at zero, and the bounty is paid on the kill: 30 health less
    // 60 gives 0, and 10 gold plus a bounty of 5 gives 15. Immunity is decided before the flash,
    // which is why the immune and flashing monster still sounds a miss while the one that is
    // merely flashing stays silent.
    const StrikeCase cases[] = {
        {"any hero may hurt it", Player::kMage, Monster::kAnyHero, 0, 100, 60, 3, 40, 10, 0.5, 1, 0, 0},
        {"killing blow pays the bounty", Player::kWarrior, Monster::kAnyHero, 0, 60, 60, 1, 0, 11, 0.5, 1, 0, 1},
        {"overkill stops at zero", Player::kRogue, Monster::kAnyHero, 0, 30, 60, 5, 0, 15, 0.5, 1, 0, 1},
        {"weak to the striker's class", Player::kMage, Player::kMage, 0, 100, 40, 2, 60, 10, 0.5, 1, 0, 0},
        {"weak, and killed", Player::kMage, Player::kMage, 0, 40, 40, 2, 0, 12, 0.5, 1, 0, 1},
        {"immune to the striker's class", Player::kWarrior, Player::kMage, 0, 100, 60, 2, 100, 10, 0.0, 0, 1, 0},
        {"immune at its last hit point", Player::kWarrior, Player::kMage, 0, 1, 60, 2, 1, 10, 0.0, 0, 1, 0},
        {"still flashing from a blow", Player::kWarrior, Monster::kAnyHero, 0.3, 100, 60, 2, 100, 10, 0.3, 0, 0, 0},
        {"dead and flashing", Player::kWarrior, Monster::kAnyHero, 0.5, 0, 60, 2, 0, 10, 0.5, 0, 0, 0},
        {"immune and flashing: still a miss", Player::kRogue, Player::kWarrior, 0.3, 100, 20, 2, 100, 10, 0.3, 0, 1, 0},
    };
    for (AttackKind kind : {kSword, kFire, kKnife}) {
        for (const StrikeCase& c : cases) {
            Warrior owner;
            // The owner stays a Warrior object in every case, so a strike that went by the
            // object's type instead of classId would fail the mage and rogue rows.
            owner.classId = c.ownerClass;  // as gear may have changed it
            owner.gold = 10;
            DummyMonster monster(Vector2D(0, 0), c.health, c.weakness, c.bounty);
            monster.hurtTimer = c.hurtTimer;
            auto attack = makeAttack(kind, &owner, UP, c.damage);
            attack->collisionWith(&monster);
            const std::string name = std::string(c.name) + " / attack " + std::to_string(kind);
            // Slowing comes with every contact, even when the monster is immune, flashing or
            // already dead.
            EXPECT_EQ(monster.slowTimer, 1.0) << name;
            EXPECT_EQ(monster.health, c.healthAfter) << name;
            EXPECT_EQ(owner.gold, c.goldAfter) << name;
            EXPECT_EQ(monster.hurtTimer, c.hurtTimerAfter) << name;
            EXPECT_EQ(monster.hurtSounds, c.hurtSounds) << name;
            // A count of zero builds an empty list, so this also fails on a sound nobody expected.
            EXPECT_EQ(soundsOf(owner), std::vector<std::string>(c.missSounds, kMiss)) << name;
            EXPECT_EQ(soundsOf(monster), std::vector<std::string>(c.killSounds, kKill)) << name;
        }
    }
}

// The same blow is offered to a partner, an item and the owner itself. None may lose health, be
// picked up or make a sound, so a collision with anything but a monster has to end before slowing,
// damage or the miss.
TEST(StrikeTest, OnlyMonstersAreStruck) {
    Warrior owner;
    Mage partner;
    DummyItem coin(Item::kGold);
    for (AttackKind kind : {kSword, kFire, kKnife}) {
        auto attack = makeAttack(kind, &owner, UP, 60);
        attack->collisionWith(&partner);
        attack->collisionWith(&coin);
        attack->collisionWith(&owner);
        EXPECT_TRUE(attack->sounds.empty()) << kind;
    }
    EXPECT_EQ(partner.health, Mage::kHealth);
    EXPECT_EQ(owner.health, Warrior::kHealth);
    EXPECT_FALSE(coin.pickedUp);
    EXPECT_TRUE(owner.sounds.empty());
    EXPECT_TRUE(partner.sounds.empty());
    EXPECT_TRUE(coin.sounds.empty());
}

TEST(SwordTest, BladeBoxTurnsClockwiseAQuarterEverySixteenthOfASecond) {
    // The centre circles the hero at 48 pixels. As y grows downwards, clockwise runs right, down,
    // left, up: a swing begun to the right is below at 0.0625, on the left at 0.125 and above at
    // 0.1875.
    struct Case {
        Orientation facing;
        double elapsed;
        double cx, cy;  // expected centre of the box
    } cases[] = {
        {RIGHT, 0.0, 1048, 1000},   {RIGHT, 0.0625, 1000, 1048}, {RIGHT, 0.125, 952, 1000},
        {RIGHT, 0.1875, 1000, 952}, {UP, 0.0, 1000, 952},        {UP, 0.0625, 1048, 1000},
        {LEFT, 0.0, 952, 1000},     {LEFT, 0.0625, 1000, 952},   {DOWN, 0.0, 1000, 1048},
        {DOWN, 0.0625, 952, 1000},
    };
    Warrior owner;
    owner.position = Vector2D(1000, 1000);
    for (const Case& c : cases) {
        SwordSwing swing(&owner, c.facing, 60);
        swing.elapsed = c.elapsed;
        const BoundingBox box = swing.reach();
        // Only the centre travels round; the box itself stays upright and 48 pixels square at
        // every angle.
        EXPECT_EQ(box.getMaxX() - box.getMinX(), 48);
        EXPECT_EQ(box.getMaxY() - box.getMinY(), 48);
        // 6.28 falls short of a true turn, so the quarters land within a pixel.
        EXPECT_NEAR((box.getMinX() + box.getMaxX()) / 2, c.cx, 1.0) << c.facing << " " << c.elapsed;
        EXPECT_NEAR((box.getMinY() + box.getMaxY()) / 2, c.cy, 1.0) << c.facing << " " << c.elapsed;
    }
}

TEST(SwordTest, SweepFollowsTheHeroAndEndsAfterAQuarterSecond) {
    auto map = openMap();
    Warrior owner;
    owner.position = Vector2D(1000, 1000);
    SwordSwing swing(&owner, RIGHT, 60);
    EXPECT_EQ(swing.type, Entity::kAttack);
    // Fourteen ticks are just short of the quarter second, so the swing must still be alive here.
    for (int i = 0; i < 14; ++i) swing.update(kTick, map.get(), EntityList{&owner, &swing});
    EXPECT_FALSE(swing.isDead());
    owner.position = Vector2D(2000, 1500);
    // Winding the sweep back puts the blade on its starting side again. With the hero now at
    // (2000, 1500) the centre is (2048, 1500) and the corner (2024, 1476), which shows that reach
    // reads the owner's present position and not the one at the start of the swing.
    swing.elapsed = 0;
    const BoundingBox box = swing.reach();
    EXPECT_EQ(box.getMinX(), 2024);
    EXPECT_EQ(box.getMinY(), 1476);
    runToEnd(swing, map.get(), EntityList{&owner});
    // The comparison is exact, so the sweep has to stop on kDuration itself and not overshoot by
    // part of a tick. The further update below must leave it there.
    EXPECT_EQ(swing.elapsed, SwordSwing::kDuration);
    swing.update(kTick, map.get(), EntityList{&owner});
    EXPECT_EQ(swing.elapsed, SwordSwing::kDuration);
}

TEST(SwordTest, MonsterBehindTheHeroWaitsForTheBladeToComeRound) {
    struct Case {
        // Measured from the hero's centre. The hero faces up, so the blade starts at (0, -48) and
        // reaches right, below and left in that order.
        Vector2D offset;
        double firstAfter;  // strictly after this much sweep
        double firstBy;     // at the latest by this much sweep
    } cases[] = {
        {Vector2D(48, 0), 0.0, kTick},     // to the right of a hero facing up: the first update
        {Vector2D(0, 48), 0.0625, 0.0667}, // behind it: past a quarter turn
        {Vector2D(-48, 0), 0.1, 0.1875},   // to its left: past the bottom of the circle
    };
    auto map = openMap();
    for (const Case& c : cases) {
        Warrior owner;
        owner.position = Vector2D(1000, 1000);
        DummyMonster monster(owner.position.add(c.offset), 500);
        SwordSwing swing(&owner, UP, 60);
        // Stays negative if the monster is never struck, which then fails the lower bound below.
        double struckAt = -1;
        while (!swing.isDead() && struckAt < 0) {
            swing.update(kTick, map.get(), EntityList{&owner, &monster, &swing});
            if (monster.health < 500) struckAt = swing.elapsed;
        }
        EXPECT_GT(struckAt, c.firstAfter) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(struckAt, c.firstBy) << c.offset.x << "," << c.offset.y;
    }
}

TEST(SwordTest, OneBlowPerMonsterPerSwingButEveryMonsterUnderTheBlade) {
    auto map = openMap();
    Warrior owner;
    owner.position = Vector2D(1000, 1000);
    DummyMonster first(Vector2D(1050, 1000), 200);
    DummyMonster second(Vector2D(1045, 1005), 200);
    DummyMonster far(Vector2D(1200, 1000), 200);
    const EntityList list{&owner, &first, &second, &far};
    SwordSwing swing(&owner, RIGHT, 60);
    // The blade lies over both near monsters for several ticks, yet each loses 60 once: the first
    // blow starts a half-second flash, longer than the whole swing. The far one's near edge is at
    // 1176, while the blade never gets beyond 1072.
    runToEnd(swing, map.get(), list);
    EXPECT_EQ(first.health, 140);
    EXPECT_EQ(second.health, 140);
    EXPECT_EQ(far.health, 200);
    EXPECT_EQ(first.hurtSounds, 1);
    EXPECT_EQ(second.hurtSounds, 1);
    // Half a second later the flash is over and the next swing lands again.
    first.hurtTimer = 0;
    // Only the first monster had its flash cleared, so only that one is checked after the second
    // swing: 140 less 60 is 80.
    SwordSwing again(&owner, RIGHT, 60);
    runToEnd(again, map.get(), list);
    EXPECT_EQ(first.health, 80);
}

TEST(SwordTest, TheBladePassesThroughWalls) {
    auto map = solidMap();
    map->setCell(15, 15, Map::kFloor);  // the hero stands in a closet of rock
    Warrior owner;
    owner.position = cellCentre(15, 15);
    // One cell is 64 pixels, so the monster's near edge is 40 pixels from the hero and the blade
    // reaches it although its cell is rock.
    DummyMonster buried(cellCentre(15, 16), 100);
    SwordSwing swing(&owner, RIGHT, 60);
    swing.update(kTick, map.get(), EntityList{&owner, &buried});
    EXPECT_EQ(buried.health, 40);
}

TEST(SwordTest, MonsterImmuneToTheSwordIsSlowedAndTheMissSounds) {
    auto map = openMap();
    Warrior owner;
    owner.position = Vector2D(1000, 1000);
    DummyMonster monster(Vector2D(1048, 1000), 100, Player::kMage);
    SwordSwing swing(&owner, RIGHT, 60);
    swing.update(kTick, map.get(), EntityList{&owner, &monster});
    // An immune monster gets no flash to shield it, so the second tick of contact counts as
    // another miss. The slow timer is set again to 1.0, not added to.
    swing.update(kTick, map.get(), EntityList{&owner, &monster});
    EXPECT_EQ(monster.health, 100);
    EXPECT_EQ(monster.slowTimer, 1.0);
    EXPECT_EQ(soundsOf(owner), std::vector<std::string>(2, kMiss));  // once for every tick of contact
}

TEST(ProjectileTest, StartsAheadOfTheHeroAlongItsFacing) {
    // The start point is the hero's centre moved along its facing, by 24 pixels for the fireball
    // and 48 for the dagger.
    struct Case {
        AttackKind kind;
        Orientation facing;
        double x, y;
    } cases[] = {
        {kFire, RIGHT, 1024, 1000}, {kFire, LEFT, 976, 1000},   {kFire, UP, 1000, 976},   {kFire, DOWN, 1000, 1024},
        {kKnife, RIGHT, 1048, 1000}, {kKnife, LEFT, 952, 1000}, {kKnife, UP, 1000, 952}, {kKnife, DOWN, 1000, 1048},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Player> hero;
        if (c.kind == kFire) hero = std::make_unique<Mage>();
        else hero = std::make_unique<Rogue>();
        hero->position = Vector2D(1000, 1000);
        // Indexed by Orientation, so the order here must match the values of UP, LEFT, RIGHT and
        // DOWN.
        const InputEvent turn[] = {UP_PRESSED, LEFT_PRESSED, RIGHT_PRESSED, DOWN_PRESSED};
        hero->inputEvent(turn[c.facing], nullptr, EntityList(), nullptr);
        // The throw goes through the hero's own key handling, which leaves the new attack in
        // pendingAttack.
        hero->inputEvent(ATTACK_PRESSED, nullptr, EntityList(), nullptr);
        ASSERT_NE(hero->pendingAttack, nullptr);
        // Fixed at the throw: the hero walking on does not carry it along.
        hero->position = Vector2D(0, 0);
        EXPECT_EQ(hero->pendingAttack->position.x, c.x) << hero->getName() << " " << c.facing;
        EXPECT_EQ(hero->pendingAttack->position.y, c.y) << hero->getName() << " " << c.facing;
    }
}

TEST(ProjectileTest, FliesAtItsOwnSpeed) {
    // Movement in one tick: 6.4 pixels for the fireball, 512/60 or about 8.53 for the dagger.
    struct Case {
        AttackKind kind;
        Orientation facing;
        double dx, dy;
    } cases[] = {
        {kFire, RIGHT, 6.4, 0},
        {kFire, UP, 0, -6.4},
        {kKnife, LEFT, -512.0 / 60, 0},
        {kKnife, DOWN, 0, 512.0 / 60},
    };
    auto map = openMap();
    for (const Case& c : cases) {
        Mage owner;
        owner.position = Vector2D(1000, 1000);
        auto thrown = makeAttack(c.kind, &owner, c.facing, 10);
        const Vector2D start = thrown->position;
        thrown->update(kTick, map.get(), EntityList{&owner});
        EXPECT_NEAR(thrown->position.x - start.x, c.dx, 1e-9);
        EXPECT_NEAR(thrown->position.y - start.y, c.dy, 1e-9);
        EXPECT_FALSE(thrown->isDead());
    }
}

TEST(ProjectileTest, DaggerFallsAfterItsRangeWhileAFireballFliesOn) {
    // The dagger starts 48 pixels ahead and its eleventh move brings it to about 142. A monster at
    // 170 has its near edge at 146, close enough for the dagger's box; at 200 the edge is at 176,
    // out of reach.
    struct Case {
        AttackKind kind;
        double monsterDistance;  // from the thrower's centre
        bool struck;
    } cases[] = {
        {kKnife, 100, true}, {kKnife, 170, true}, {kKnife, 200, false},
        {kFire, 200, true},  {kFire, 1000, true},
    };
    auto map = openMap();
    for (const Case& c : cases) {
        Rogue owner;
        owner.position = Vector2D(1000, 1000);
        DummyMonster monster(Vector2D(1000 + c.monsterDistance, 1000), 100);
        auto thrown = makeAttack(c.kind, &owner, RIGHT, 20);
        // The farthest fireball needs about 150 updates, well within the limit of runToEnd.
        runToEnd(*thrown, map.get(), EntityList{&owner, &monster});
        EXPECT_TRUE(thrown->isDead());
        EXPECT_EQ(monster.health < 100, c.struck) << c.kind << " at " << c.monsterDistance;
    }
}

TEST(ProjectileTest, DaggerIsSpentOnItsTwelfthUpdate) {
    auto map = openMap();
    Rogue owner;
    owner.position = Vector2D(1000, 1000);
    Dagger dagger(&owner, RIGHT, 20);
    // Eleven moves cover about 93.9 pixels and twelve 102.4, so the range must lie between the
    // two.
    for (int i = 0; i < 11; ++i) dagger.update(kTick, map.get(), EntityList{&owner});
    EXPECT_FALSE(dagger.isDead());
    dagger.update(kTick, map.get(), EntityList{&owner});
    EXPECT_TRUE(dagger.isDead());
}

TEST(ProjectileTest, DaggerOutOfRangeStrikesNothingOnItsLastMove) {
    auto map = openMap();
    Rogue owner;
    owner.position = Vector2D(1000, 1000);
    Dagger dagger(&owner, RIGHT, 20);
    // One move of about 8.5 pixels uses this up at once. The range has to be checked before the
    // strike, or the monster now under the dagger would be hurt and slowed.
    dagger.range = 5;  // less than one tick of flight
    DummyMonster monster(Vector2D(1060, 1000), 100);  // under the dagger after the move
    dagger.update(kTick, map.get(), EntityList{&owner, &monster});
    EXPECT_TRUE(dagger.isDead());
    EXPECT_EQ(monster.health, 100);
    EXPECT_EQ(monster.slowTimer, 0.0);
}

TEST(ProjectileTest, SpentOnTheFirstMonsterOfTheListOnly) {
    for (AttackKind kind : {kFire, kKnife}) {
        auto map = openMap();
        Mage owner;
        owner.position = Vector2D(1000, 1000);
        auto thrown = makeAttack(kind, &owner, RIGHT, 40);
        // The names mean places in the list, not distance: the earlier monster stands 5 pixels
        // farther along the flight. Both lie under the projectile after one move, so a search for
        // the nearest would hit the wrong one.
        const double x = thrown->position.x + 10;
        DummyMonster later(Vector2D(x, 1000), 100);
        DummyMonster earlier(Vector2D(x + 5, 1005), 100);
        thrown->update(kTick, map.get(), EntityList{&owner, &earlier, &later});
        EXPECT_TRUE(thrown->isDead()) << kind;
        EXPECT_EQ(earlier.health, 60) << kind;
        EXPECT_EQ(later.health, 100) << kind;
        // Still zero, so the second monster was not touched at all, not merely spared the damage.
        EXPECT_EQ(later.slowTimer, 0.0) << kind;
    }
}

TEST(ProjectileTest, ImmuneMonsterStillSpendsTheFireball) {
    auto map = openMap();
    Mage owner;
    owner.position = Vector2D(1000, 1000);
    Fireball fireball(&owner, RIGHT, 40);
    // Only a rogue can hurt this monster and the thrower is a mage. The fireball is gone after the
    // contact, so unlike the sword it sounds a single miss.
    DummyMonster monster(Vector2D(1040, 1000), 100, Player::kRogue);
    fireball.update(kTick, map.get(), EntityList{&owner, &monster});
    EXPECT_TRUE(fireball.isDead());
    EXPECT_EQ(monster.health, 100);
    EXPECT_EQ(monster.slowTimer, 1.0);
    EXPECT_EQ(soundsOf(owner), std::vector<std::string>{kMiss});
}

TEST(ProjectileTest, FliesOverItemsAndHeroes) {
    auto map = openMap();
    Mage owner;
    owner.position = Vector2D(1000, 1000);
    Warrior partner;
    partner.position = Vector2D(1030, 1000);
    DummyItem coin(Item::kGold);
    coin.position = Vector2D(1030, 1000);
    Fireball fireball(&owner, RIGHT, 40);
    // Five moves carry it from 1024 to 1056, across both the partner and the coin at 1030.
    for (int i = 0; i < 5; ++i) fireball.update(kTick, map.get(), EntityList{&owner, &partner, &coin});
    EXPECT_FALSE(fireball.isDead());
    EXPECT_EQ(partner.health, Warrior::kHealth);
}

TEST(ProjectileTest, WallStopsItBeforeAnythingBehindIt) {
    // Column 16 (x 1024..1088) is rock; the hero stands against it, facing it.
    for (AttackKind kind : {kFire, kKnife}) {
        auto map = openMap();
        for (int row = 0; row < Map::kCells; ++row) map->setCell(row, 16, Map::kWall);
        Rogue owner;
        // The hero's 24-pixel map box ends at 1023, one pixel short of the rock, so both
        // projectiles start inside it: the fireball at 1035 and the dagger at 1059.
        owner.position = Vector2D(1011, cellCentre(15, 15).y);
        DummyMonster behind(Vector2D(1088 + 25, owner.position.y), 100);  // just clear of the rock
        auto thrown = makeAttack(kind, &owner, RIGHT, 20);
        thrown->update(kTick, map.get(), EntityList{&owner, &behind});
        EXPECT_TRUE(thrown->isDead()) << kind;
        EXPECT_EQ(behind.health, 100) << kind;
    }
}

TEST(ProjectileTest, MonsterAgainstAWallIsStruckBeforeTheWallCounts) {
    auto map = openMap();
    for (int row = 0; row < Map::kCells; ++row) map->setCell(row, 16, Map::kWall);
    Mage owner;
    owner.position = Vector2D(995, cellCentre(15, 15).y);
    // The monster's right edge is at 1023, just clear of the rock. After its move to 1025.4 the
    // fireball overlaps both monster and wall, so the 60 health left shows that monsters are
    // tested first; the other way round it would keep 100.
    DummyMonster monster(Vector2D(999, owner.position.y), 100);
    Fireball fireball(&owner, RIGHT, 40);  // starts at 1019, its box already in the wall
    fireball.update(kTick, map.get(), EntityList{&owner, &monster});
    EXPECT_TRUE(fireball.isDead());
    EXPECT_EQ(monster.health, 60);
}

TEST(ProjectileTest, WallTestUsesTheSmallBox) {
    // The 24-pixel hit box already overlaps the rock, the 16-pixel map box does not yet.
    auto map = openMap();
    for (int row = 0; row < Map::kCells; ++row) map->setCell(row, 16, Map::kWall);
    Mage owner;
    // The fireball starts at 1008.6. One move puts its centre at 1015, with the map box ending at
    // 1023 and the hit box at 1027; the second, to 1021.4, takes the map box into the rock as
    // well.
    owner.position = Vector2D(1024 - 24 - 6.4 - 9, 1000);
    Fireball fireball(&owner, RIGHT, 40);
    fireball.update(kTick, map.get(), EntityList{&owner});
    EXPECT_FALSE(fireball.isDead());
    EXPECT_GT(fireball.hitBox().getMaxX(), 1024);
    fireball.update(kTick, map.get(), EntityList{&owner});
    EXPECT_TRUE(fireball.isDead());
}

}  // namespace
