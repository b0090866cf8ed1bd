/*
 * Pins down the collision queries that entities share: which wall cell a box runs into, how large
 * that box is for each kind of entity, and which entity in a list is met first. Boxes are built
 * from a centre, with the corner cut to whole pixels and the size added afterwards, so many
 * expected values sit exactly on either side of such a cut. Results depend on scan order, by rows
 * for the map and front to back for lists, and heroTouching relies on the heroes leading the list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HeroFixtures.h"
#include "heroes/Fireball.h"
#include "heroes/Mage.h"
#include "heroes/Warrior.h"
#include "world/Random.h"

using namespace heroes_test;

namespace {

struct Cell {
    int row, col;
};

// A monster placed at one point among some walls, and the 64-pixel cell it should report. A box of
// zero size stands for no hit.
struct WallCase {
    const char* name;
    Vector2D at;
    std::vector<Cell> walls;
    BoundingBox expected;
};

TEST(EntityMapTest, ReportsTheFirstWallInRowOrderOrTheEmptyBox) {
    // At x 152 the monster's 48-pixel box begins at 128, where the cell in column 1 ends, and a
    // shared edge is no hit; at 151 it begins at 127 and overlaps. At (322, 322) it spans 298 to
    // 346 and so touches four cells, where the row decides first and the column second. At the
    // edge of the world it reaches up to y -4, where there are no cells to look at.
    const WallCase cases[] = {
        {"open all round", cellCentre(5, 5), {}, BoundingBox(0, 0, 0, 0)},
        {"walls beyond reach", cellCentre(5, 5), {{3, 5}, {5, 7}}, BoundingBox(0, 0, 0, 0)},
        {"edge exactly on the wall", Vector2D(152, 352), {{5, 1}}, BoundingBox(0, 0, 0, 0)},
        {"one pixel into the wall", Vector2D(151, 352), {{5, 1}}, BoundingBox(64, 320, 64, 64)},
        {"upper row before the lower", Vector2D(322, 322), {{5, 4}, {4, 4}}, BoundingBox(256, 256, 64, 64)},
        {"upper row before a lower-left", Vector2D(322, 322), {{5, 4}, {4, 5}}, BoundingBox(320, 256, 64, 64)},
        {"left before right in a row", Vector2D(322, 322), {{4, 5}, {4, 4}}, BoundingBox(256, 256, 64, 64)},
        {"corner cell below-right", Vector2D(380, 380), {{6, 6}}, BoundingBox(384, 384, 64, 64)},
        {"floor values other than 1 pass", cellCentre(5, 5), {}, BoundingBox(0, 0, 0, 0)},
        {"edge of the world", Vector2D(45, 20), {{0, 1}}, BoundingBox(64, 0, 64, 64)},
    };
    for (const WallCase& c : cases) {
        auto map = openMap();
        // The monster at (380, 380) overlaps this cell as well as the wall at (6, 6). Row 5 is
        // scanned before row 6, so if 7 counted as a wall this cell would be reported instead.
        map->setCell(5, 6, 7);  // any non-zero value is floor
        for (const Cell& w : c.walls) map->setCell(w.row, w.col, Map::kWall);
        DummyMonster monster(c.at);
        const BoundingBox hit = monster.hasMapCollision(map.get());
        // All four edges are compared, since a hit on cell (0, 0) has the same top-left corner as
        // the empty box.
        EXPECT_EQ(hit.getMinX(), c.expected.getMinX()) << c.name;
        EXPECT_EQ(hit.getMinY(), c.expected.getMinY()) << c.name;
        EXPECT_EQ(hit.getMaxX(), c.expected.getMaxX()) << c.name;
        EXPECT_EQ(hit.getMaxY(), c.expected.getMaxY()) << c.name;
    }
}

enum Kind { kMonsterBox, kHeroBox, kProjectileBox };
enum Side { kLeftWall, kRightWall, kWallAbove, kWallBelow };

// The two coordinates are a tenth of a pixel apart, so together they fix both the size of the box
// and the way it is rounded.
struct EdgeCase {
    Kind kind;
    Side side;
    double clear;     // the coordinate at which the box edge lies on the wall edge
    double touching;  // the nearest coordinate at which it overlaps
};

// Places an entity of the given kind and asks it for its wall. The fireball's position is set
// after it is made, so neither its owner nor its facing affects the answer.
BoundingBox mapHit(Kind kind, Vector2D at, Map* map) {
    Warrior owner;
    if (kind == kHeroBox) {
        owner.position = at;
        return owner.hasMapCollision(map);
    }
    if (kind == kProjectileBox) {
        Fireball fireball(&owner, UP, 0);
        fireball.position = at;
        return fireball.hasMapCollision(map);
    }
    DummyMonster monster(at);
    return monster.hasMapCollision(map);
}

// Cell (3, 3) spans 192..256 on both axes; the moving coordinate starts from its centre.
TEST(EntityMapTest, MapBoxSizeDependsOnTheKindOfEntity) {
    // The boxes are 48 pixels for a monster, 24 for a hero and 16 for a projectile. For a hero at
    // 244.9 the corner 232.9 is cut to 232 and the far edge is 256, just touching; at 245 it is
    // 257 and overlaps. On the left, 204 gives exactly 192 and 203.9 is cut to 191.
    const EdgeCase cases[] = {
        {kMonsterBox, kRightWall, 232.9, 233.0},      {kMonsterBox, kLeftWall, 216.0, 215.9},
        {kMonsterBox, kWallBelow, 232.9, 233.0},      {kMonsterBox, kWallAbove, 216.0, 215.9},
        {kHeroBox, kRightWall, 244.9, 245.0},         {kHeroBox, kLeftWall, 204.0, 203.9},
        {kHeroBox, kWallBelow, 244.9, 245.0},         {kHeroBox, kWallAbove, 204.0, 203.9},
        {kProjectileBox, kRightWall, 248.9, 249.0},   {kProjectileBox, kLeftWall, 200.0, 199.9},
        {kProjectileBox, kWallBelow, 248.9, 249.0},   {kProjectileBox, kWallAbove, 200.0, 199.9},
    };
    for (const EdgeCase& c : cases) {
        auto map = openMap();
        const bool horizontal = c.side == kLeftWall || c.side == kRightWall;
        const int offset = (c.side == kLeftWall || c.side == kWallAbove) ? -1 : 1;
        // setCell takes the row first, so a wall to the side shifts the column and one above or
        // below shifts the row.
        map->setCell(3 + (horizontal ? 0 : offset), 3 + (horizontal ? offset : 0), Map::kWall);
        // 224 is the centre of cell (3, 3), which keeps the other axis well away from its edges.
        auto at = [&](double v) { return horizontal ? Vector2D(v, 224) : Vector2D(224, v); };
        EXPECT_FALSE(touchesWall(mapHit(c.kind, at(c.clear), map.get()))) << c.kind << " side " << c.side;
        EXPECT_TRUE(touchesWall(mapHit(c.kind, at(c.touching), map.get()))) << c.kind << " side " << c.side;
    }
}

TEST(EntityBoxTest, CornerIsTruncatedTowardZero) {
    struct Case {
        Vector2D at;
        double x0, y0;
    } cases[] = {
        {Vector2D(100.7, 200.2), 76, 176},
        {Vector2D(24, 24), 0, 0},
        {Vector2D(10.5, 23.9), -13, 0},  // -13.5 truncates to -13, -0.1 to 0
    };
    for (const Case& c : cases) {
        Warrior hero;
        hero.position = c.at;
        const BoundingBox box = hero.entityBox();
        EXPECT_EQ(box.getMinX(), c.x0);
        EXPECT_EQ(box.getMinY(), c.y0);
        // The size is added to the corner after the cut, so the box is 48 pixels wide wherever the
        // entity stands.
        EXPECT_EQ(box.getMaxX(), c.x0 + 48);
        EXPECT_EQ(box.getMaxY(), c.y0 + 48);
    }
}

TEST(EntityBoxTest, HeroMapBoxIsAQuarterOfItsSpriteAroundTheCentre) {
    // Hero at (100.7, 200.2): map box (88, 188, 24, 24). Walls placed one pixel beyond
    // each side of that box are not touched; the box reaches into row 2 by 4 pixels.
    auto map = openMap();
    Warrior hero;
    hero.position = Vector2D(100.7, 200.2);
    map->setCell(2, 1, Map::kWall);  // y 128..192, the box's top is at 188
    const BoundingBox hit = hero.hasMapCollision(map.get());
    EXPECT_EQ(hit.getMinX(), 64);
    EXPECT_EQ(hit.getMinY(), 128);
    map->setCell(2, 1, Map::kFloor);
    map->setCell(3, 0, Map::kWall);  // x 0..64: clear of both the 24 and the 48 box
    EXPECT_FALSE(touchesWall(hero.hasMapCollision(map.get())));
}

// An entity is not skipped in its own search: if it comes first in the list it finds itself.
// Callers that pass the full list must be ready for that.
TEST(EntityListTest, FindsTheFirstOverlappingEntityInListOrder) {
    DummyMonster self(Vector2D(500, 500));
    DummyMonster overlapping(Vector2D(520, 510));
    DummyMonster touchingEdge(Vector2D(548, 500));
    DummyMonster far(Vector2D(900, 900));
    struct Case {
        const char* name;
        EntityList list;
        Entity* expected;
    } cases[] = {
        {"itself first", {&self, &overlapping}, &self},
        {"another before it", {&far, &overlapping, &self}, &overlapping},
        {"only edges touch", {&touchingEdge, &far}, nullptr},
        {"nothing near", {&far}, nullptr},
        {"empty list", {}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(self.hasEntityCollision(c.list), c.expected) << c.name;
}

TEST(EntityListTest, HeroTouchingReportsWhatTheWholeListWouldForAHero) {
    // Random crowds around two heroes that lead the list, as in a game: the short test
    // over the heroes must give the hero the whole-list test gives, and null otherwise.
    Random random(4242);
    Warrior first;
    Mage second;
    std::vector<DummyMonster> crowd;
    // The crowd is complete before any address is taken. Adding monsters later could move them in
    // memory and leave the lists pointing at the old places.
    for (int i = 0; i < 12; ++i) crowd.emplace_back(Vector2D(0, 0));
    // Centres fall between 400 and 559 on both axes, close enough for 48-pixel boxes to meet often
    // and spread enough to miss often.
    auto near = [&random] { return 400.0 + random.next() % 160; };
    for (int round = 0; round < 500; ++round) {
        first.position = Vector2D(near(), near());
        second.position = Vector2D(near(), near());
        EntityList list = {&first, &second};
        for (DummyMonster& m : crowd) {
            m.position = Vector2D(near(), near());
            list.push_back(&m);
        }
        for (size_t i = 2; i < list.size(); ++i) {
            // With the heroes in front, a hero that overlaps is always found before any monster.
            // Otherwise the search ends at a monster, possibly the entity itself, and the expected
            // answer is null.
            Entity* whole = list[i]->hasEntityCollision(list);
            Entity* expected = whole && whole->type == Entity::kHero ? whole : nullptr;
            ASSERT_EQ(list[i]->heroTouching(list), expected) << "round " << round << ", entity " << i;
        }
    }
    // With the first hero gone, the other still leads.
    crowd[0].position = second.position;
    // The second entry is now a monster, so heroTouching cannot count on two heroes being there.
    const EntityList withoutFirst = {&second, &crowd[0]};
    EXPECT_EQ(crowd[0].heroTouching(withoutFirst), &second);
}

}  // namespace
