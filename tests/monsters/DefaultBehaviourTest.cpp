/*
 * Runs monsters tick by tick on open or drawn maps and checks how they move, idle, wander, notice
 * heroes, chase and slow down. A typical test seeds the map's random source, places a monster and
 * perhaps a hero, advances the monster, then reads its state, timers, target and position.
 * Expected random outcomes come from a second generator given the same seed, so the order and
 * number of draws are part of what is fixed here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MonsterFixtures.h"
#include "monsters/Bat.h"
#include "monsters/Goblin.h"
#include "monsters/Minotaur.h"
#include "monsters/Spider.h"
#include "monsters/Zombie.h"
#include "world/Random.h"

namespace {

// A monster of no kind, to drive the shared movement routine directly.
class Probe : public Monster {
public:
    using Monster::moveBy;
    Entity* clone() const override { return new Probe(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera&) override {}
    void playSound() override {}
};

// A push leaves the centre 25 units from the wall's edge: 640 - 25 = 615 on the left, 704 + 25 =
// 729 on the right. Only the blocked axis is corrected, so the diagonal case still gains its full
// 5 in y, from 672 to 677.
TEST(MonsterMovement, WallsPushBackOnTheAxisOfTheMove) {
    // One wall cell, (640, 640) to (704, 704), with floor all around.
    auto map = drawnMap(8, 8, {".....", ".....", "..#..", ".....", "....."});
    struct Case {
        const char* name;
        Vector2D from;
        Vector2D step;
        Vector2D to;
        // Expected return value of moveBy: true when a wall corrected the move.
        bool pushed;
    } cases[] = {
        {"right into the wall", {614, 672}, {5, 0}, {615, 672}, true},
        {"left into the wall", {730, 672}, {-5, 0}, {729, 672}, true},
        {"down into the wall", {672, 614}, {0, 5}, {672, 615}, true},
        {"up into the wall", {672, 730}, {0, -5}, {672, 729}, true},
        {"diagonal slides along it", {614, 672}, {5, 5}, {615, 677}, true},
        {"open floor", {600, 600}, {5, -3}, {605, 597}, false},
        // Standing still counts as coming from the far side: out on the right.
        {"still inside it", {650, 672}, {0, 0}, {729, 672}, true},
    };
    for (const Case& c : cases) {
        Probe p;
        p.position = c.from;
        EXPECT_EQ(p.moveBy(c.step, map.get()), c.pushed) << c.name;
        EXPECT_DOUBLE_EQ(p.position.x, c.to.x) << c.name;
        EXPECT_DOUBLE_EQ(p.position.y, c.to.y) << c.name;
    }
}

// Replays the draws on a separate generator: first pick(2) for the state, then pick(8) for the
// direction. The direction is drawn here even for an idle seed, which is harmless because this
// generator is local; the goblin itself must then have drawn once only.
TEST(MonsterDecision, IdleTakesOneDrawAndWanderTwo) {
    auto map = openMap();
    int idles = 0, wanders = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Random expected(seed);
        const int state = expected.pick(2);
        const int direction = expected.pick(8);

        Goblin g;
        g.position = cellCentre(32, 32);
        // Alternates the starting flip, so an outcome that must keep the old flip is tried from
        // both values.
        const int flipBefore = static_cast<int>(seed % 2);
        g.flip = flipBefore;
        const int draws = drawsMadeBy(map.get(), seed, [&] { g.artificialIntelligence(kTick, map.get(), {&g}); });
        if (state == IDLE) {
            ++idles;
            EXPECT_EQ(draws, 1) << seed;
            EXPECT_EQ(g.state, IDLE) << seed;
            // The new state's full second has already lost one tick, because choosing a state and
            // counting it down happen in the same call.
            EXPECT_DOUBLE_EQ(g.stateTimer, 1.0 - kTick) << seed;
            EXPECT_EQ(g.flip, flipBefore) << seed;
        } else {
            ++wanders;
            const int dx = Monster::dxMoster[direction];
            EXPECT_EQ(draws, 2) << seed;
            EXPECT_EQ(g.state, WANDER) << seed;
            EXPECT_DOUBLE_EQ(g.stateTimer, 2.0 - kTick) << seed;
            EXPECT_EQ(g.dx, dx) << seed;
            EXPECT_EQ(g.dy, Monster::dyMoster[direction]) << seed;
            // Facing follows the horizontal direction: right gives 1, left gives 0, and a purely
            // vertical walk keeps the earlier flip.
            EXPECT_EQ(g.flip, dx > 0 ? 1 : dx < 0 ? 0 : flipBefore) << seed;
            EXPECT_DOUBLE_EQ(g.position.x, cellCentre(32, 32).x + dx * 300 * kTick) << seed;
        }
    }
    // Guards the loop itself: if the sixty seeds all led to one state, the other branch would pass
    // without being checked.
    EXPECT_GT(idles, 0);
    EXPECT_GT(wanders, 0);
}

// With half a second left on the timer, the goblin must not touch the map's generator, since an
// extra draw would shift every later random result.
TEST(MonsterDecision, NoDrawWhileTheStateLasts) {
    auto map = openMap();
    Goblin g;
    g.position = cellCentre(32, 32);
    g.stateTimer = 0.5;
    EXPECT_EQ(drawsMadeBy(map.get(), 11, [&] { g.artificialIntelligence(kTick, map.get(), {&g}); }), 0);
    EXPECT_DOUBLE_EQ(g.stateTimer, 0.5 - kTick);
}

// Both limits exclude the exact distance: sight is below 200 and reach is below 36. The diagonal
// offset (120, -160) is exactly 200 long, so it shows that straight-line distance counts, not the
// larger axis. At exactly 36 the hero is noticed but only chased.
TEST(MonsterDetection, SightAndReachAreStrict) {
    auto map = openMap();
    struct Case {
        const char* name;
        Vector2D offset;
        bool noticed;
        MonsterState state;
    } cases[] = {
        {"just inside sight", {199.99, 0}, true, CHASE},
        {"exactly at sight range", {200, 0}, false, IDLE},
        {"exactly at sight range diagonally", {120, -160}, false, IDLE},
        {"exactly at reach", {0, 36}, true, CHASE},
        {"just inside reach", {-35.99, 0}, true, ATTACK},
    };
    for (const Case& c : cases) {
        map->random = Random(5);
        Goblin g;
        g.position = cellCentre(32, 32);
        TestHero hero(g.position.add(c.offset));
        g.artificialIntelligence(kTick, map.get(), {&hero, &g});
        if (c.noticed) {
            EXPECT_EQ(g.state, c.state) << c.name;
            EXPECT_EQ(g.target, &hero) << c.name;
            EXPECT_EQ(g.stateTimer, 0.0) << c.name;
        } else {
            // An unnoticed hero leaves the choice to the random draw, so either calm state is
            // accepted and the table's state is not compared.
            EXPECT_TRUE(g.state == IDLE || g.state == WANDER) << c.name;
            EXPECT_EQ(g.target, nullptr) << c.name;
        }
    }
}

// Each visible hero replaces the one before it, whatever the distance. In the first case a hero at
// 30 is within reach, yet the later one at 150 wins and the goblin chases instead of attacking. A
// later hero out of sight, at 250, replaces nothing.
TEST(MonsterDetection, TheLaterHeroInTheListIsTheTarget) {
    auto map = openMap();
    struct Case {
        const char* name;
        Vector2D first;
        Vector2D second;
        int target;
        MonsterState state;
    } cases[] = {
        {"second farther but later", {30, 0}, {150, 0}, 1, CHASE},
        {"second within reach", {150, 0}, {0, 30}, 1, ATTACK},
        {"second out of sight", {150, 0}, {250, 0}, 0, CHASE},
    };
    for (const Case& c : cases) {
        map->random = Random(5);
        Goblin g;
        g.position = cellCentre(32, 32);
        TestHero a(g.position.add(c.first)), b(g.position.add(c.second));
        g.artificialIntelligence(kTick, map.get(), {&a, &b, &g});
        EXPECT_EQ(g.target, c.target == 0 ? &a : &b) << c.name;
        EXPECT_EQ(g.state, c.state) << c.name;
    }
}

TEST(MonsterChase, StepsStraightAtTheHeroAtItsSpeed) {
    auto map = openMap();
    map->random = Random(5);
    Goblin g;
    g.position = cellCentre(32, 32);
    const Vector2D start = g.position;
    // The offset (60, -80) is 100 long, giving the direction (0.6, -0.8), so the goblin covers 300
    // units a second along the line and not on each axis.
    TestHero hero(start.add(Vector2D(60, -80)));
    g.artificialIntelligence(kTick, map.get(), {&hero, &g});
    EXPECT_DOUBLE_EQ(g.position.x, start.x + 0.6 * 300 * kTick);
    EXPECT_DOUBLE_EQ(g.position.y, start.y - 0.8 * 300 * kTick);
}

TEST(MonsterChase, ChaserPressesIntoAWallAndSlidesAlongIt) {
    // A wall row between the goblin below and the hero above, too long to go round.
    auto map = drawnMap(8, 4,
                        {"................",
                         "................",
                         "################",
                         "................",
                         "................"});
    map->random = Random(9);
    Goblin g;
    g.position = cellCentre(11, 12);
    // The hero is about 180 away, inside the sight range of 200, and the wall does not hide it.
    TestHero hero(g.position.add(Vector2D(100, -150)));
    const EntityList entities = {&hero, &g};
    const double wallBottom = 11 * Map::kCellSize;
    for (int t = 0; t < 120; ++t) {
        tick(entities, map.get());
        ASSERT_GE(g.entityBox().getMinY(), wallBottom) << "tick " << t;
        ASSERT_EQ(g.state, CHASE);
    }
    // Pressed against the wall's underside, slid most of the way under the hero.
    EXPECT_LE(g.entityBox().getMinY(), wallBottom + 1);
    // The sideways share of each step shrinks as the goblin gets under the hero, so it closes in
    // without passing; hence the margin of 5.
    EXPECT_GT(g.position.x, hero.position.x - 5);
    EXPECT_LE(g.position.x, hero.position.x);
}

// The slow effect and the hurt timer run together, and the hurt timer must not cancel the slowing.
// Speed has to return to baseSpeed once slowTimer reaches zero, which the 70 ticks leave time for.
TEST(MonsterSlow, HalfSpeedForASecondAfterTheLastTouchEvenWhenImmune) {
    auto map = openMap();
    struct Case {
        const char* name;
        Monster* m;
        // The speed expected while slowed, as a whole number; the goblin's 300 becomes 150.
        int slowed;
    } cases[] = {
        {"Zombie", new Zombie, 64}, {"Spider", new Spider, 155}, {"Bat", new Bat, 165},
        {"Goblin", new Goblin, 150}, {"Minotaur", new Minotaur, 96},
    };
    for (const Case& c : cases) {
        map->random = Random(2);
        c.m->position = cellCentre(32, 32);
        c.m->slowTimer = 1.0;
        c.m->hurtTimer = 0.5;
        int slowTicks = 0;
        for (int t = 0; t < 70; ++t) {
            c.m->update(kTick, map.get(), {c.m});
            if (c.m->speed == c.slowed) ++slowTicks;
        }
        // One tick of leeway, because repeatedly subtracting a tick from 1.0 in floating point may
        // leave a tiny remainder.
        EXPECT_GE(slowTicks, 60) << c.name;
        EXPECT_LE(slowTicks, 61) << c.name;
        EXPECT_EQ(c.m->speed, c.m->baseSpeed) << c.name;
        EXPECT_EQ(c.m->slowTimer, 0.0) << c.name;
        // The table holds raw pointers, so the loop frees each monster after its last use. The
        // checks above are EXPECTs, which let a failing case continue to this line.
        delete c.m;
    }
}

}  // namespace
