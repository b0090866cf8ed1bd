/*
 * Checks where single monster kinds depart from the shared behaviour: how they choose a wander,
 * whether a wall ends it, how the minotaur lines up, charges and is stunned, and which cells stop
 * the ghost. Random decisions are compared with a second generator of the same seed, whose picks
 * must follow the order of the monster's own draws. Some tests call artificialIntelligence for one
 * isolated step, others go through update or whole ticks. Where chance would disturb a test, a
 * stateTimer set by hand to a running value holds new decisions back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "MonsterFixtures.h"
#include "monsters/Bat.h"
#include "monsters/Ghost.h"
#include "monsters/Goblin.h"
#include "monsters/Minotaur.h"
#include "monsters/Spider.h"
#include "monsters/Zombie.h"
#include "world/Random.h"

namespace {

TEST(Spider, WandersAlongOneAxisOnly) {
    auto map = openMap();
    std::set<std::pair<int, int>> seen;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Random expected(seed);
        const bool wanders = expected.pick(2) == WANDER;
        // The pick among four is mapped to the odd entries 1, 3, 5 and 7 of the direction tables,
        // the ones that point along a single axis.
        const int axis = expected.pick(4);

        Spider s;
        s.position = cellCentre(32, 32);
        const int draws = drawsMadeBy(map.get(), seed, [&] { s.artificialIntelligence(kTick, map.get(), {&s}); });
        // An idle spider stops after the first draw and never asks for a direction, so there is
        // nothing more to check for it.
        EXPECT_EQ(draws, wanders ? 2 : 1) << seed;
        if (!wanders) continue;
        EXPECT_EQ(s.dx * s.dy, 0) << seed;
        EXPECT_NE(s.dx * s.dx + s.dy * s.dy, 0) << seed;
        EXPECT_EQ(s.dx, Monster::dxMoster[2 * axis + 1]) << seed;
        EXPECT_EQ(s.dy, Monster::dyMoster[2 * axis + 1]) << seed;
        seen.insert({s.dx, s.dy});
    }
    // All four axis directions have to turn up somewhere in the 200 seeds; a mapping that lost one
    // would still pass the checks inside the loop.
    EXPECT_EQ(seen.size(), 4u);
}

// After hitting a wall, the spider and the bat drop the rest of their wander, while the goblin and
// the zombie keep pressing until their time is up. The difference shows in stateTimer after the
// hit and in whether the next tick draws from the generator.
TEST(Wander, WallEndsTheWanderOfSpiderAndBatOnly) {
    // A corridor along row 10 closed by a wall at column 12.
    auto map = drawnMap(10, 5, {".......#"});
    struct Case {
        const char* name;
        Monster* m;
        bool newDecisionNextTick;
    } cases[] = {
        {"Spider", new Spider, true}, {"Bat", new Bat, true}, {"Goblin", new Goblin, false},
        {"Zombie", new Zombie, false},
    };
    const double wallLeft = 12 * Map::kCellSize;
    for (const Case& c : cases) {
        Monster& m = *c.m;
        // Half a box of 24 and one more pixel away from the wall, so the very first step to the
        // right runs into it.
        m.position = Vector2D(wallLeft - 24 - 1, cellCentre(10, 11).y);
        m.state = WANDER;
        m.stateTimer = 1.0;
        m.dx = 1;
        m.dy = 0;
        m.artificialIntelligence(kTick, map.get(), {&m});
        EXPECT_LE(m.entityBox().getMaxX(), wallLeft) << c.name;
        // Even for the kinds that give up, the state itself does not change in the tick of the
        // hit.
        EXPECT_EQ(m.state, WANDER) << c.name;
        const auto nextTick = [&] { m.artificialIntelligence(kTick, map.get(), {&m}); };
        if (c.newDecisionNextTick) {
            // The hit empties the timer and the same tick still subtracts its step, leaving it
            // just below zero. That makes a new decision due on the next tick.
            EXPECT_DOUBLE_EQ(m.stateTimer, -kTick) << c.name;
            EXPECT_GT(drawsMadeBy(map.get(), 4, nextTick), 0) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(m.stateTimer, 1.0 - kTick) << c.name;
            EXPECT_EQ(drawsMadeBy(map.get(), 4, nextTick), 0) << c.name;
        }
        delete c.m;
    }
}

// The first draw is one of ten, and only a 9 makes the zombie move. Both outcomes last one second,
// unlike the shared decision, where a wander lasts two.
TEST(Zombie, MostlyStandsAndSometimesShamblesForASecond) {
    auto map = openMap();
    int stands = 0, shambles = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Random expected(seed);
        const bool shamble = expected.pick(10) == 9;
        // Two separate direction draws, one for each component. The pair need not be an entry of
        // the direction tables, and it can even be (0, 0), a shamble on the spot.
        const int xDraw = expected.pick(8);
        const int yDraw = expected.pick(8);

        Zombie z;
        z.position = cellCentre(32, 32);
        const int draws = drawsMadeBy(map.get(), seed, [&] { z.artificialIntelligence(kTick, map.get(), {&z}); });
        EXPECT_DOUBLE_EQ(z.stateTimer, 1.0 - kTick) << seed;
        if (!shamble) {
            ++stands;
            EXPECT_EQ(draws, 1) << seed;
            EXPECT_EQ(z.state, IDLE) << seed;
            continue;
        }
        ++shambles;
        EXPECT_EQ(draws, 3) << seed;
        EXPECT_EQ(z.state, WANDER) << seed;
        // x from the first direction draw, y from the second.
        EXPECT_EQ(z.dx, Monster::dxMoster[xDraw]) << seed;
        EXPECT_EQ(z.dy, Monster::dyMoster[yDraw]) << seed;
    }
    EXPECT_GT(shambles, 0);
    // Nine stands to one shamble are expected; asking for more than five to one leaves room for
    // chance.
    EXPECT_GT(stands, 5 * shambles);
}

// The bat has no draw for idling: both draws go into the direction, x first and y second, so
// swapping them would change its flight for a given seed.
TEST(Bat, EveryDecisionIsAOneSecondFlightWithTwoDraws) {
    auto map = openMap();
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Random expected(seed);
        const int xDraw = expected.pick(8);
        const int yDraw = expected.pick(8);

        Bat b;
        b.position = cellCentre(32, 32);
        EXPECT_EQ(drawsMadeBy(map.get(), seed, [&] { b.artificialIntelligence(kTick, map.get(), {&b}); }), 2) << seed;
        EXPECT_EQ(b.state, WANDER) << seed;
        EXPECT_DOUBLE_EQ(b.stateTimer, 1.0 - kTick) << seed;
        EXPECT_EQ(b.dx, Monster::dxMoster[xDraw]) << seed;
        EXPECT_EQ(b.dy, Monster::dyMoster[yDraw]) << seed;
    }
}

TEST(Bat, IgnoresAHeroNextToItButHurtsItByContact) {
    auto map = openMap();
    map->random = Random(21);
    Bat bat;
    bat.position = cellCentre(32, 32);
    // At 20 pixels the hero is well inside the range at which a goblin would attack.
    TestHero hero(bat.position.add(Vector2D(20, 0)));
    const EntityList entities = {&hero, &bat};
    for (int t = 0; t < 90; ++t) {
        const Vector2D before = bat.position;
        // Read before the tick, because a tick that starts with no time left picks a new
        // direction.
        const double timeLeft = bat.stateTimer;
        tick(entities, map.get());
        ASSERT_EQ(bat.state, WANDER);
        // Contact damage works without a target: the hero loses health although the bat never
        // takes notice of it.
        ASSERT_EQ(bat.target, nullptr);
        // Its own course, whatever side the hero is on, unless a new flight began.
        if (timeLeft > 0) {
            EXPECT_DOUBLE_EQ(bat.position.x, before.x + bat.dx * 330 * kTick) << t;
            EXPECT_DOUBLE_EQ(bat.position.y, before.y + bat.dy * 330 * kTick) << t;
        }
    }
    EXPECT_LT(hero.health, 100);
}

// One placement of a hero relative to the minotaur, with the charge it should set off. When
// charges is false, direction and time are not looked at.
struct ChargeCase {
    const char* name;
    Vector2D offset;
    bool charges;
    Vector2D direction;
    double time;
};

// A hero counts as aligned when it is less than 48 pixels off on one axis, and the column is
// tested before the row. At (10, 10) both fit, so the charge goes down for 2 seconds rather than
// right for 3. At (48, 20) the column just fails and the row decides. At (212, 212) the hero is
// about 300 away, in sight but aligned with neither.
TEST(Minotaur, ChargesAnAlignedHeroOnlyColumnFirst) {
    auto map = openMap();
    const ChargeCase cases[] = {
        {"below in its column", {0, 300}, true, {0, 1}, 2.0},
        {"above in its column", {0, -300}, true, {0, -1}, 2.0},
        {"at the column's edge", {47, 300}, true, {0, 1}, 2.0},
        {"right in its row", {300, 0}, true, {1, 0}, 3.0},
        {"left at the row's edge", {-300, -47}, true, {-1, 0}, 3.0},
        {"aligned on both axes", {10, 10}, true, {0, 1}, 2.0},
        {"just within sight", {0, -359.9}, true, {0, -1}, 2.0},
        {"one width to the side, far away", {48, 300}, false, {0, 0}, 0},
        {"one width to the side, near its row", {48, 20}, true, {1, 0}, 3.0},
        {"diagonal", {212, 212}, false, {0, 0}, 0},
        {"aligned but at sight range", {0, 360}, false, {0, 0}, 0},
    };
    for (const ChargeCase& c : cases) {
        Minotaur m;
        m.position = cellCentre(32, 32);
        const Vector2D start = m.position;
        // Idle for a while, so that only the hero can change its mind.
        m.stateTimer = 5.0;
        TestHero hero(start.add(c.offset));
        m.artificialIntelligence(kTick, map.get(), {&hero, &m});
        // Sight alone makes the hero the target, whether or not it is aligned; the range of 360 is
        // exclusive.
        EXPECT_EQ(m.target, c.offset.x * c.offset.x + c.offset.y * c.offset.y < 360 * 360 ? &hero : nullptr)
            << c.name;
        if (c.charges) {
            EXPECT_EQ(m.state, CHARGE) << c.name;
            // The charge replaces the 5 seconds of idling with its own time, and the tick that
            // starts it already counts.
            EXPECT_DOUBLE_EQ(m.stateTimer, c.time - kTick) << c.name;
            EXPECT_EQ(m.chargeDirection.x, c.direction.x) << c.name;
            EXPECT_EQ(m.chargeDirection.y, c.direction.y) << c.name;
            // A charge runs at 1.75 times the base speed of 192, which is 336 pixels a second or
            // 5.6 a tick.
            EXPECT_DOUBLE_EQ(m.position.x, start.x + c.direction.x * 1.75 * 192 * kTick) << c.name;
            EXPECT_DOUBLE_EQ(m.position.y, start.y + c.direction.y * 1.75 * 192 * kTick) << c.name;
        } else {
            // Neither approaches nor gives up its idling.
            EXPECT_EQ(m.state, IDLE) << c.name;
            EXPECT_DOUBLE_EQ(m.stateTimer, 5.0 - kTick) << c.name;
            EXPECT_EQ(m.position.x, start.x) << c.name;
            EXPECT_EQ(m.position.y, start.y) << c.name;
        }
    }
}

// Unlike a goblin, which takes the last hero in sight, the minotaur stops at the first one it can
// charge. Heroes out of sight or off both axes are passed over. The preference for the column
// holds within one hero only: a hero in the row that comes first beats a later one in the column.
TEST(Minotaur, ChargesTheFirstAlignedHeroOfTheList) {
    auto map = openMap();
    struct Case {
        const char* name;
        Vector2D first;
        Vector2D second;
        int charged;
        Vector2D direction;
    } cases[] = {
        {"diagonal first, column second", {212, 212}, {0, -300}, 1, {0, -1}},
        {"row first, column second", {300, 0}, {0, -300}, 0, {1, 0}},
        {"column out of sight first", {0, 400}, {-300, 0}, 1, {-1, 0}},
    };
    for (const auto& c : cases) {
        Minotaur m;
        m.position = cellCentre(32, 32);
        m.stateTimer = 5.0;
        TestHero a(m.position.add(c.first)), b(m.position.add(c.second));
        m.artificialIntelligence(kTick, map.get(), {&a, &b, &m});
        EXPECT_EQ(m.state, CHARGE) << c.name;
        EXPECT_EQ(m.target, c.charged == 0 ? &a : &b) << c.name;
        EXPECT_EQ(m.chargeDirection.x, c.direction.x) << c.name;
        EXPECT_EQ(m.chargeDirection.y, c.direction.y) << c.name;
    }
}

TEST(Minotaur, StandsStunnedForASecondAfterChargingIntoAWall) {
    // A corridor down column 10, closed by a wall at row 13; the hero is beyond it.
    auto map = drawnMap(6, 10, {".", ".", ".", ".", ".", ".", ".", "#", "."});
    map->random = Random(8);
    Minotaur m;
    m.position = cellCentre(10, 10);
    // Still running when the test begins, so the charge comes from seeing the hero and not from a
    // decision.
    m.stateTimer = 5.0;
    TestHero hero(m.position.add(Vector2D(0, 300)));
    const EntityList entities = {&hero, &m};

    // Charging from the first tick until the wall stops it.
    int t = 0;
    // The body runs first because the direction is set by the first tick. The limit of 60 ticks is
    // half of the 2 seconds a column charge lasts, so a direction of zero before then means the
    // wall and not the end of the charge.
    do {
        tick(entities, map.get());
        ++t;
    } while (t < 60 && m.chargeDirection.y != 0);
    // Being stunned is no state of its own: the minotaur stays in CHARGE with a direction of (0,
    // 0), and stateTimer measures the second it has to wait.
    ASSERT_EQ(m.state, CHARGE);
    ASSERT_EQ(m.chargeDirection.x, 0.0);
    ASSERT_EQ(m.chargeDirection.y, 0.0);
    EXPECT_DOUBLE_EQ(m.stateTimer, 1.0 - kTick);
    EXPECT_LE(m.entityBox().getMaxY(), 13 * Map::kCellSize);

    // The hero walks up to it; the stunned minotaur does not budge.
    hero.position = m.position.add(Vector2D(0, -100));
    const Vector2D stunnedAt = m.position;
    // The tick of the crash has used up one of the 60, so 59 are left. Checking 58 keeps clear of
    // rounding at the end, and the loop after it allows a few ticks for the new charge to begin.
    for (int i = 0; i < 58; ++i) {
        tick(entities, map.get());
        ASSERT_EQ(m.position.x, stunnedAt.x) << i;
        ASSERT_EQ(m.position.y, stunnedAt.y) << i;
        ASSERT_EQ(m.state, CHARGE) << i;
    }
    // Then it charges again at once.
    for (int i = 0; i < 4 && m.chargeDirection.y == 0; ++i) tick(entities, map.get());
    EXPECT_EQ(m.state, CHARGE);
    // The state was CHARGE during the stun as well, so it is the direction, now up towards the
    // hero, that proves the new charge.
    EXPECT_EQ(m.chargeDirection.y, -1.0);
}

// The slow halves the base speed that wandering uses: 192 becomes 96, or 1.6 pixels a tick instead
// of 3.2. The charge keeps its full 5.6.
TEST(Minotaur, ChargeIgnoresTheSlowButWanderingDoesNot) {
    auto map = openMap();
    struct Case {
        const char* name;
        bool heroInColumn;
        double slow;
        Vector2D step;
    } cases[] = {
        {"slowed charge", true, 1.0, {0, 1.75 * 192 * kTick}},
        {"slowed wander", false, 1.0, {96 * kTick, 0}},
        {"wander", false, 0.0, {192 * kTick, 0}},
    };
    for (const Case& c : cases) {
        Minotaur m;
        m.position = cellCentre(32, 32);
        const Vector2D start = m.position;
        m.state = WANDER;
        m.stateTimer = 1.5;
        m.dx = 1;
        m.dy = 0;
        m.slowTimer = c.slow;
        // At 300 the hero is in sight and sets off a charge that cuts the wander short. At -400 it
        // is in the same column but beyond 360, so the wander goes on.
        TestHero hero(start.add(Vector2D(0, c.heroInColumn ? 300 : -400)));
        m.update(kTick, map.get(), {&hero, &m});
        EXPECT_DOUBLE_EQ(m.position.x, start.x + c.step.x) << c.name;
        EXPECT_DOUBLE_EQ(m.position.y, start.y + c.step.y) << c.name;
    }
}

// The box reaches 24 pixels from the centre and merely touching a cell is no hit: at x = 88 the
// left edge lies exactly on 64, at 87 it is one pixel inside column 0. The result is the box of
// the cell that was hit, or an empty box for none. At y = 2048 the ghost straddles rows 31 and 32,
// and the upper one, starting at 1984, is reported.
TEST(Ghost, OnlyTheOuterRingIsSolid) {
    // Solid rock everywhere: the ghost does not look at the map.
    auto rock = drawnMap(0, 0, {});
    struct Case {
        const char* name;
        Vector2D at;
        BoundingBox expected;
    } cases[] = {
        {"inside solid rock", {2048, 2048}, BoundingBox(0, 0, 0, 0)},
        {"touching column 0", {88, 2048}, BoundingBox(0, 0, 0, 0)},
        {"into column 0, upper cell first", {87, 2048}, BoundingBox(0, 1984, 64, 64)},
        {"touching column 63", {4008, 2080}, BoundingBox(0, 0, 0, 0)},
        {"into column 63", {4009.5, 2080}, BoundingBox(4032, 2048, 64, 64)},
        {"into row 0", {2080, 87.5}, BoundingBox(2048, 0, 64, 64)},
        {"into row 63", {2080, 4009}, BoundingBox(2048, 4032, 64, 64)},
        {"into the corner", {87, 87}, BoundingBox(0, 0, 64, 64)},
    };
    for (const Case& c : cases) {
        Ghost g;
        g.position = c.at;
        const BoundingBox hit = g.hasMapCollision(rock.get());
        EXPECT_EQ(hit.getMinX(), c.expected.getMinX()) << c.name;
        EXPECT_EQ(hit.getMinY(), c.expected.getMinY()) << c.name;
        EXPECT_EQ(hit.getMaxX(), c.expected.getMaxX()) << c.name;
        EXPECT_EQ(hit.getMaxY(), c.expected.getMaxY()) << c.name;
    }
}

TEST(Ghost, FloatsThroughInnerWallsUntilTheOuterRing) {
    // Row 32 open from column 1 to 10 but for a wall at column 4.
    auto map = drawnMap(32, 1, {"...#......"});
    struct Case {
        const char* name;
        Monster* m;
        double stopsAt;
    } cases[] = {
        {"Goblin stops at the inner wall", new Goblin, 5 * Map::kCellSize},
        {"Ghost stops at the outer ring", new Ghost, Map::kCellSize},
    };
    for (const Case& c : cases) {
        c.m->position = cellCentre(32, 9);
        c.m->state = WANDER;
        // Far longer than the 240 ticks, so no new decision can turn the monster round.
        c.m->stateTimer = 100;
        c.m->dx = -1;
        c.m->dy = 0;
        for (int t = 0; t < 240; ++t) c.m->update(kTick, map.get(), {c.m});
        EXPECT_GE(c.m->entityBox().getMinX(), c.stopsAt) << c.name;
        // The tolerance of two pixels covers the gap that is left when a wall pushes a monster
        // back.
        EXPECT_LE(c.m->entityBox().getMinX(), c.stopsAt + 2) << c.name;
        delete c.m;
    }
}

TEST(Ghost, IsHeldOnEverySideOfTheField) {
    auto rock = drawnMap(0, 0, {});
    // The inner edge of the last row and column, 63 * 64 = 4032. With the starting cells below,
    // the ghost has 200 pixels to cover on any side.
    const double far = (Map::kCells - 1) * Map::kCellSize;
    struct Case {
        const char* name;
        int dx, dy;
        Vector2D start;
    } cases[] = {
        {"left", -1, 0, cellCentre(32, 4)},
        {"right", 1, 0, cellCentre(32, 59)},
        {"up", 0, -1, cellCentre(4, 32)},
        {"down", 0, 1, cellCentre(59, 32)},
    };
    for (const Case& c : cases) {
        Ghost g;
        g.position = c.start;
        g.state = WANDER;
        g.stateTimer = 100;
        g.dx = c.dx;
        g.dy = c.dy;
        for (int t = 0; t < 120; ++t) g.update(kTick, rock.get(), {&g});
        const BoundingBox box = g.entityBox();
        // The free space between the ghost and the ring on the side it moves to; below zero would
        // mean that it had entered the ring.
        const double gap = c.dx < 0   ? box.getMinX() - Map::kCellSize
                           : c.dx > 0 ? far - box.getMaxX()
                           : c.dy < 0 ? box.getMinY() - Map::kCellSize
                                      : far - box.getMaxY();
        EXPECT_GE(gap, 0) << c.name;
        EXPECT_LE(gap, 2) << c.name;
    }
}

}  // namespace
