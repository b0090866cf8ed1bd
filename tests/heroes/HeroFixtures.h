#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/Entity.h"
#include "items/Item.h"
#include "monsters/Monster.h"
#include "world/Map.h"

namespace heroes_test {

constexpr double kTick = 1.0 / 60.0;

// A monster that only stands there and counts its hurt sounds.
class DummyMonster : public Monster {
public:
    explicit DummyMonster(Vector2D at, int hp = 100, int weak = kAnyHero, int reward = 1) {
        position = at;
        health = hp;
        weakness = weak;
        bounty = reward;
    }
    Entity* clone() const override { return new DummyMonster(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera&) override {}
    void playSound() override { ++hurtSounds; }
    int hurtSounds = 0;
};

// An item that records its use.
class DummyItem : public Item {
public:
    explicit DummyItem(int kind, int* destroyed = nullptr) : Item(kind), destroyed(destroyed) {}
    ~DummyItem() override {
        if (destroyed) ++*destroyed;
    }
    Item* clone() const override { return new DummyItem(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera&) override {}
    void action(Map*, const EntityList&, Player** players, Player* user) override {
        ++actions;
        actedOn = user;
        seenPlayers = players;
        if (onAction) onAction(user);
    }
    void playUseSound() override { ++useSounds; }

    int* destroyed;
    int actions = 0;
    int useSounds = 0;
    Player* actedOn = nullptr;
    Player** seenPlayers = nullptr;
    void (*onAction)(Player* user) = nullptr;
};

// A maze with no walls at all; tests draw the walls they need.
inline std::unique_ptr<Map> openMap() {
    auto map = std::make_unique<Map>();
    map->fill(Map::kFloor);
    return map;
}

// A maze of solid rock; a test opens the cells it needs.
inline std::unique_ptr<Map> solidMap() {
    auto map = std::make_unique<Map>();
    map->fill(Map::kWall);
    return map;
}

// The centre of a cell.
inline Vector2D cellCentre(int row, int col) {
    return Vector2D(col * Map::kCellSize + Map::kCellSize / 2, row * Map::kCellSize + Map::kCellSize / 2);
}

// The files of the sounds an entity has made so far, in order.
inline std::vector<std::string> soundsOf(const Entity& e) {
    std::vector<std::string> paths;
    for (const SoundCue& cue : e.sounds) paths.push_back(cue.path);
    return paths;
}

inline bool touchesWall(const BoundingBox& box) { return box.getMaxX() - box.getMinX() > 0; }

}  // namespace heroes_test
