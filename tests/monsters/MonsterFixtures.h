#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "heroes/Player.h"
#include "monsters/Monster.h"
#include "world/Map.h"
#include "world/Random.h"

constexpr double kTick = Game::Engine::kStep;

// A hero with nothing of its own but the countdown of its hurt state, so that
// contact damage can be watched over many ticks.
class TestHero : public Player {
public:
    explicit TestHero(Vector2D at, int startHealth = 100) {
        position = at;
        health = startHealth;
    }
    std::string getName() override { return "Test"; }
    void prepareAttack() override {}
    Entity* clone() const override { return copySlots(new TestHero(*this)); }
    void assign(const Entity& same, const EntityLinks& links) override {
        assignHero(*this, static_cast<const TestHero&>(same), links);
    }
    void renderScreen(int, int) override {}
    void render(const Camera&) override {}
    void collisionWith(Entity*) override {}
    void update(double dt, Map*, const EntityList&) override {
        hurtTimer -= dt;
        if (hurtTimer <= 0) hurtTimer = 0;
    }
};

inline Vector2D cellCentre(int row, int col) {
    return Vector2D(col * Map::kCellSize + Map::kCellSize / 2, row * Map::kCellSize + Map::kCellSize / 2);
}

// Solid rock with a picture drawn into it, its top-left character on cell (row, col):
// '.' floor, anything else wall.
inline std::unique_ptr<Map> drawnMap(int row, int col, const std::vector<std::string>& picture) {
    auto map = std::make_unique<Map>();
    Map::Grid grid;
    for (auto& cells : grid)
        for (int& cell : cells) cell = Map::kWall;
    for (size_t r = 0; r < picture.size(); ++r)
        for (size_t c = 0; c < picture[r].size(); ++c)
            grid[row + r][col + c] = picture[r][c] == '.' ? Map::kFloor : Map::kWall;
    map->setGrid(grid);
    return map;
}

// Floor everywhere inside the outer ring of walls.
inline std::unique_ptr<Map> openMap() {
    const std::vector<std::string> floor(Map::kCells - 2, std::string(Map::kCells - 2, '.'));
    return drawnMap(1, 1, floor);
}

// Seeds the map's chance, then tells how many draws `run` takes from it: how many
// steps bring a copy made before it to where it leaves the generator.
template <class Run>
int drawsMadeBy(Map* map, unsigned seed, Run run) {
    constexpr int kLookAhead = 16;
    map->random = Random(seed);
    Random before = map->random;
    run();
    for (int i = 0; i < kLookAhead; ++i, before.next())
        if (before == map->random) return i;
    return -1;
}

// The files of the sounds an entity has made so far, in order.
inline std::vector<std::string> soundsOf(const Entity& e) {
    std::vector<std::string> paths;
    for (const SoundCue& cue : e.sounds) paths.push_back(cue.path);
    return paths;
}

// Every entity of the list updated once, front to back, as a step of the match does.
inline void tick(const EntityList& entities, Map* map) {
    for (Entity* e : entities) e->update(kTick, map, entities);
}
