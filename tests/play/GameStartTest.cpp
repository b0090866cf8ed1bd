#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "PlayDoubles.h"
#include "heroes/Mage.h"
#include "heroes/Rogue.h"
#include "heroes/Warrior.h"
#include "match/Match.h"
#include "world/Random.h"

namespace {

using namespace play_test;

int classOf(const Player* hero) {
    if (dynamic_cast<const Warrior*>(hero)) return Player::kWarrior;
    if (dynamic_cast<const Mage*>(hero)) return Player::kMage;
    if (dynamic_cast<const Rogue*>(hero)) return Player::kRogue;
    return -1;
}

// min .. max inclusive from one draw, as every chance of a new game is spread.
int spread(Random& random, int min, int max) {
    return min + static_cast<int>(random.draw() * (max - min + 1.0) / 32768.0);
}

// What a new game from the seed must hold, drawn one by one from its own maze's generator.
struct Expected {
    int classes[2];
    Vector2D heroesAt;
    // Rank 0 a monster, 1 an item, 2 gold; `kind` the draw it was made from.
    struct Thing {
        int rank;
        int kind;
        Vector2D at;
    };
    std::vector<Thing> placed;
    // The generator once the game is set up: nothing more may have been drawn.
    Random after;
};

Expected expectedGame(unsigned seed) {
    Expected e;
    Map maze(seed);
    // Class codes follow the draws: 0 Warrior, 1 Mage, 2 Rogue, the second redrawn until it differs.
    e.classes[0] = spread(maze.random, 0, 2);
    e.classes[1] = spread(maze.random, 0, 2);
    while (e.classes[1] == e.classes[0]) e.classes[1] = spread(maze.random, 0, 2);
    Dummy spot;
    maze.positionInside(&spot);
    e.heroesAt = spot.position;
    auto place = [&](int rank, int kind) {
        maze.positionInside(&spot);
        e.placed.push_back(Expected::Thing{rank, kind, spot.position});
    };
    for (int i = 0; i < 40; ++i) place(0, spread(maze.random, 0, 8));
    for (int i = 0; i < 40; ++i) place(1, spread(maze.random, Item::kAmulet, Item::kPotionChange));
    for (int i = 0; i < 100; ++i) place(2, Item::kGold);
    e.after = maze.random;
    return e;
}

TEST(GameStart, HeroesHaveDifferentClassesAndAllSixPairsOccur) {
    std::set<std::pair<int, int>> pairs;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        const Expected expected = expectedGame(seed);
        const Match game(seed);

        const int c1 = classOf(game.players[0]);
        const int c2 = classOf(game.players[1]);
        EXPECT_EQ(c1, expected.classes[0]);
        EXPECT_EQ(c2, expected.classes[1]);
        EXPECT_NE(c1, c2);
        pairs.insert({c1, c2});
        ASSERT_GE(game.entities.size(), 2u);
        EXPECT_EQ(game.entities[0], game.players[0]);
        EXPECT_EQ(game.entities[1], game.players[1]);
        EXPECT_EQ(game.players[0]->position.x, game.players[1]->position.x);
        EXPECT_EQ(game.players[0]->position.y, game.players[1]->position.y);
    }
    EXPECT_EQ(pairs.size(), 6u);
}

// Each monster's and item's kind is one draw spread over its range, and each is placed
// right after its kind is drawn; then everything within 360 of the heroes is taken out.
TEST(GameStart, FortyMonstersOfNineKindsThenFortyItemsThenAHundredGoldEachFromOneDraw) {
    std::map<int, std::type_index> monsterKinds;
    std::set<int> itemKinds;
    size_t cleared = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const Expected expected = expectedGame(seed);
        const Match game(seed);
        EXPECT_TRUE(game.map.random == expected.after) << "one draw for each kind, one placement for each thing";
        EXPECT_EQ(game.players[0]->position.x, expected.heroesAt.x);
        EXPECT_EQ(game.players[0]->position.y, expected.heroesAt.y);

        std::vector<Expected::Thing> kept;
        for (const Expected::Thing& t : expected.placed) {
            if (t.at.distanceTo(expected.heroesAt) > 360.0) kept.push_back(t);
            else ++cleared;
        }
        ASSERT_EQ(game.entities.size(), 2u + kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            const Entity* e = game.entities[2 + i];
            const Expected::Thing& t = kept[i];
            EXPECT_EQ(e->position.x, t.at.x) << i;
            EXPECT_EQ(e->position.y, t.at.y) << i;
            const Item* item = dynamic_cast<const Item*>(e);
            if (t.rank == 0) {
                ASSERT_EQ(e->type, Entity::kMonster) << i;
                // The same draw always makes the same kind of monster, and no two draws one kind.
                const auto made = monsterKinds.emplace(t.kind, std::type_index(typeid(*e))).first;
                EXPECT_EQ(made->second, std::type_index(typeid(*e))) << i;
            } else {
                ASSERT_NE(item, nullptr) << i;
                EXPECT_EQ(item->kind, t.kind) << i;
                if (t.rank == 1) itemKinds.insert(item->kind);
            }
        }
    }
    EXPECT_GT(cleared, 0u) << "start zones held things to clear";
    std::set<std::type_index> distinct;
    for (const auto& made : monsterKinds) distinct.insert(made.second);
    EXPECT_EQ(monsterKinds.size(), 9u);
    EXPECT_EQ(distinct.size(), 9u);
    EXPECT_EQ(itemKinds, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

class GameStartPlay : public PlayTest {};

TEST_F(GameStartPlay, StartsWithHeroesFirstOnOneOpenCellCentreAndAClearZone) {
    for (int round = 0; round < 3; ++round) {
        game.camera.position = Vector2D(0.0, 0.0);
        game.start(engine);
        const Match& match = this->match();
        ASSERT_GE(match.entities.size(), 2u);
        EXPECT_EQ(match.entities[0], match.players[0]);
        EXPECT_EQ(match.entities[1], match.players[1]);
        EXPECT_NE(classOf(match.players[0]), classOf(match.players[1]));

        const Vector2D at = match.players[0]->position;
        EXPECT_EQ(at.x, match.players[1]->position.x);
        EXPECT_EQ(at.y, match.players[1]->position.y);
        const int col = static_cast<int>(at.x) / Map::kCellSize;
        const int row = static_cast<int>(at.y) / Map::kCellSize;
        EXPECT_EQ(at.x, col * Map::kCellSize + 32.0);
        EXPECT_EQ(at.y, row * Map::kCellSize + 32.0);
        EXPECT_NE(match.map.grid()[row][col], Map::kWall);
        // The first frame comes before the first update: the view is on the heroes already.
        EXPECT_EQ(game.camera.position.x, at.x);
        EXPECT_EQ(game.camera.position.y, at.y);

        // Monsters, then items, then gold, none of them near the heroes.
        int lastRank = 0;
        for (size_t i = 2; i < match.entities.size(); ++i) {
            const Entity* e = match.entities[i];
            EXPECT_GT(e->position.distanceTo(at), 360.0);
            const Item* item = dynamic_cast<const Item*>(e);
            const int rank = e->type == Entity::kMonster ? 0 : (item && item->kind == Item::kGold ? 2 : 1);
            EXPECT_GE(rank, lastRank);
            lastRank = rank;
        }
        EXPECT_LE(match.entities.size(), 2u + 40u + 40u + 100u);
        EXPECT_TRUE(match.particleSystems.empty());
        EXPECT_EQ(match.timeLeft, 90.0);
        EXPECT_EQ(match.lastClockSecond, 60);
        EXPECT_FALSE(match.ended);
        EXPECT_EQ(match.endTimer, 0.0);
    }
}

struct Snapshot {
    int grid[Map::kCells][Map::kCells];
    std::vector<std::string> kinds;
    std::vector<std::pair<double, double>> positions;
};

Snapshot snapshotOf(const Match& game) {
    Snapshot s;
    std::memcpy(s.grid, game.map.grid(), sizeof s.grid);
    for (const Entity* e : game.entities) {
        s.kinds.push_back(typeid(*e).name());
        s.positions.emplace_back(e->position.x, e->position.y);
    }
    return s;
}

// The seed is the whole of a new game: two games from one seed are set up alike.
TEST_F(GameStartPlay, TwoStartsFromOneSeedAreSetUpAlike) {
    LocalSession sameSeed(hero1Seat, hero2Seat, [] { return 20240101u; });
    game.session = &sameSeed;
    game.start(engine);
    const Snapshot first = snapshotOf(*sameSeed.match());
    game.start(engine);
    const Snapshot second = snapshotOf(*sameSeed.match());

    EXPECT_EQ(std::memcmp(first.grid, second.grid, sizeof first.grid), 0);
    EXPECT_EQ(first.kinds, second.kinds);
    EXPECT_EQ(first.positions, second.positions);
    game.session = &session;
}

TEST_F(GameStartPlay, ANewGameKeepsNothingOfTheLastOne) {
    game.start(engine);
    tick();
    match().players[0]->health = 0;
    tick();
    ASSERT_TRUE(match().ended);
    ASSERT_FALSE(match().particleSystems.empty());

    game.start(engine);
    EXPECT_FALSE(match().ended);
    EXPECT_TRUE(match().particleSystems.empty());
    EXPECT_EQ(match().entities[0], match().players[0]);
    EXPECT_EQ(match().timeLeft, 90.0);
}

}  // namespace
