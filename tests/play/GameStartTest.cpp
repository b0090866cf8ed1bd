#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "PlayDoubles.h"
#include "display/Window.h"
#include "heroes/Mage.h"
#include "heroes/Rogue.h"
#include "heroes/Warrior.h"
#include "world/Random.h"

namespace {

using namespace play_test;
using Game::GameScreen;

int classOf(const Player* hero) {
    if (dynamic_cast<const Warrior*>(hero)) return Player::kWarrior;
    if (dynamic_cast<const Mage*>(hero)) return Player::kMage;
    if (dynamic_cast<const Rogue*>(hero)) return Player::kRogue;
    return -1;
}

TEST(GameStart, NumRandSpansMinToMaxFromOneDraw) {
    const std::pair<int, int> ranges[] = {{0, 2}, {0, 8}, {2, 9}, {5, 5}};
    for (const auto& range : ranges) {
        for (unsigned seed = 1; seed <= 200; ++seed) {
            std::srand(seed);
            const int r = Random::draw();
            std::srand(seed);
            const int n = GameScreen::numRand(range.first, range.second);
            EXPECT_EQ(n, range.first + static_cast<int>(r * (range.second - range.first + 1.0) / 32768.0));
            EXPECT_GE(n, range.first);
            EXPECT_LE(n, range.second);
        }
    }
}

TEST(GameStart, HeroesHaveDifferentClassesAndAllSixPairsOccur) {
    std::set<std::pair<int, int>> pairs;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        GameScreen game(KeyLayout::keyboard());
        game.map = new Map();
        std::srand(seed);
        // Class codes follow the draws: 0 Warrior, 1 Mage, 2 Rogue, the second redrawn until it differs.
        const int k1 = GameScreen::numRand(0, 2);
        int k2 = GameScreen::numRand(0, 2);
        while (k2 == k1) k2 = GameScreen::numRand(0, 2);
        std::srand(seed);
        game.selectPlayers();

        const int c1 = classOf(game.players[0]);
        const int c2 = classOf(game.players[1]);
        EXPECT_EQ(c1, k1);
        EXPECT_EQ(c2, k2);
        EXPECT_NE(c1, c2);
        pairs.insert({c1, c2});
        ASSERT_EQ(game.entities.size(), 2u);
        EXPECT_EQ(game.entities[0], game.players[0]);
        EXPECT_EQ(game.entities[1], game.players[1]);
        EXPECT_EQ(game.players[0]->position.x, game.players[1]->position.x);
        EXPECT_EQ(game.players[0]->position.y, game.players[1]->position.y);
    }
    EXPECT_EQ(pairs.size(), 6u);
}

TEST(GameStart, FortyMonstersOfNineKindsThenFortyItemsThenAHundredGold) {
    std::set<std::type_index> monsterKinds;
    std::set<int> itemKinds;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        GameScreen game(KeyLayout::keyboard());
        game.map = new Map();
        std::srand(seed);
        game.selectMonsters();
        ASSERT_EQ(game.entities.size(), 40u);
        for (Entity* e : game.entities) {
            EXPECT_EQ(e->type, Entity::kMonster);
            monsterKinds.insert(typeid(*e));
        }
        game.selectItems();
        ASSERT_EQ(game.entities.size(), 180u);
        for (size_t i = 40; i < 180; ++i) {
            const Item* item = dynamic_cast<const Item*>(game.entities[i]);
            ASSERT_NE(item, nullptr);
            if (i < 80) {
                EXPECT_NE(item->kind, Item::kGold);
                itemKinds.insert(item->kind);
            } else {
                EXPECT_EQ(item->kind, Item::kGold);
            }
        }
    }
    EXPECT_EQ(monsterKinds.size(), 9u);
    EXPECT_EQ(itemKinds, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

// Hero 1 at (1000, 1000), hero 2 at (2000, 1000): whatever lies within 360 of either goes.
TEST(GameStart, ClearingTakesEverythingWithin360OfEitherHeroIncluding360) {
    struct Placed {
        double x, y;
        bool stays;
    };
    const Placed placed[] = {
        {1000.0, 1000.0, false},  // on the heroes' point
        {1359.5, 1000.0, false},  // 359.5 from hero 1
        {1000.0, 1360.0, false},  // exactly 360 below hero 1
        {1000.0, 640.0, false},   // exactly 360 above hero 1
        {1000.0, 1360.5, true},   // 360.5 from hero 1
        {1640.0, 1000.0, false},  // exactly 360 from hero 2
        {2000.0, 1361.0, true},   // 361 from hero 2
        {2361.0, 1000.0, true},   // 361 from hero 2, on the far side
        {3000.0, 3000.0, true},
    };
    GameScreen game(KeyLayout::keyboard());
    game.players[0] = new TestHero();
    game.players[1] = new TestHero("Mage");
    game.players[0]->position = Vector2D(1000.0, 1000.0);
    game.players[1]->position = Vector2D(2000.0, 1000.0);
    game.entities = {game.players[0], game.players[1]};
    int destroyed = 0;
    std::vector<Entity*> expected = {game.players[0], game.players[1]};
    int removed = 0;
    for (const Placed& p : placed) {
        Dummy* d = new Dummy();
        d->position = Vector2D(p.x, p.y);
        d->destroyed = &destroyed;
        game.entities.push_back(d);
        if (p.stays) expected.push_back(d);
        else ++removed;
    }

    game.clearStartZone();

    EXPECT_EQ(game.entities, expected);
    EXPECT_EQ(destroyed, removed);
}

class GameStartPlay : public PlayTest {};

TEST_F(GameStartPlay, StartsWithHeroesFirstOnOneOpenCellCentreAndAClearZone) {
    for (int round = 0; round < 3; ++round) {
        Window::getInstance()->position = Vector2D(0.0, 0.0);
        game.start(engine);
        ASSERT_GE(game.entities.size(), 2u);
        EXPECT_EQ(game.entities[0], game.players[0]);
        EXPECT_EQ(game.entities[1], game.players[1]);
        EXPECT_NE(classOf(game.players[0]), classOf(game.players[1]));

        const Vector2D at = game.players[0]->position;
        EXPECT_EQ(at.x, game.players[1]->position.x);
        EXPECT_EQ(at.y, game.players[1]->position.y);
        const int col = static_cast<int>(at.x) / Map::kCellSize;
        const int row = static_cast<int>(at.y) / Map::kCellSize;
        EXPECT_EQ(at.x, col * Map::kCellSize + 32.0);
        EXPECT_EQ(at.y, row * Map::kCellSize + 32.0);
        EXPECT_NE(game.map->grid[row][col], Map::kWall);
        // The first frame comes before the first update: the view is on the heroes already.
        EXPECT_EQ(Window::getInstance()->position.x, at.x);
        EXPECT_EQ(Window::getInstance()->position.y, at.y);

        // Monsters, then items, then gold, none of them near the heroes.
        int lastRank = 0;
        for (size_t i = 2; i < game.entities.size(); ++i) {
            const Entity* e = game.entities[i];
            EXPECT_GT(e->position.distanceTo(at), 360.0);
            const Item* item = dynamic_cast<const Item*>(e);
            const int rank = e->type == Entity::kMonster ? 0 : (item && item->kind == Item::kGold ? 2 : 1);
            EXPECT_GE(rank, lastRank);
            lastRank = rank;
        }
        EXPECT_LE(game.entities.size(), 2u + 40u + 40u + 100u);
        EXPECT_TRUE(game.particleSystems.empty());
        EXPECT_EQ(game.timeLeft, 90.0);
        EXPECT_EQ(game.lastClockSecond, 60);
        EXPECT_FALSE(game.ended);
        EXPECT_EQ(game.endTimer, 0.0);
    }
}

struct Snapshot {
    int grid[Map::kCells][Map::kCells];
    std::vector<std::string> kinds;
    std::vector<std::pair<double, double>> positions;
};

Snapshot snapshotOf(const GameScreen& game) {
    Snapshot s;
    std::memcpy(s.grid, game.map->grid, sizeof s.grid);
    for (const Entity* e : game.entities) {
        s.kinds.push_back(typeid(*e).name());
        s.positions.emplace_back(e->position.x, e->position.y);
    }
    return s;
}

TEST_F(GameStartPlay, TwoStartsInTheSameSecondAreSetUpAlike) {
    // The maze reseeds from the clock; retry if the second turned over between the starts.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        game.start(engine);
        const Snapshot first = snapshotOf(game);
        game.start(engine);
        const Snapshot second = snapshotOf(game);
        if (std::time(nullptr) != before) continue;

        EXPECT_EQ(std::memcmp(first.grid, second.grid, sizeof first.grid), 0);
        EXPECT_EQ(first.kinds, second.kinds);
        EXPECT_EQ(first.positions, second.positions);
        return;
    }
    FAIL() << "the clock kept turning over between two starts";
}

TEST_F(GameStartPlay, ANewGameKeepsNothingOfTheLastOne) {
    game.start(engine);
    tick();
    game.players[0]->health = 0;
    tick();
    ASSERT_TRUE(game.ended);
    ASSERT_FALSE(game.particleSystems.empty());

    game.start(engine);
    EXPECT_FALSE(game.ended);
    EXPECT_TRUE(game.particleSystems.empty());
    EXPECT_EQ(game.entities[0], game.players[0]);
    EXPECT_EQ(game.timeLeft, 90.0);
}

}  // namespace
