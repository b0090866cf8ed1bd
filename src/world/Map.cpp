#include "world/Map.h"

#include <cstring>

#include "engine/Window.h"
#include "heroes/Entity.h"
#include "world/MazeGenerator.h"

ALLEGRO_BITMAP* Map::tileset = nullptr;

// Stub until the map lands.
Map::Map() {
    MazeGenerator generator;
    generator.generateMaze();
    std::memcpy(grid, generator.grid, sizeof grid);
    Window* window = Window::getInstance();
    window->position = Vector2D(window->getWidth() / 2, window->getHeight() / 2);
    tint = al_map_rgb(255, 255, 255);
}

Map::~Map() {}

void Map::render() {}

void Map::positionInside(Entity* e) { e->position = Vector2D(50 * kCellSize + 32, 50 * kCellSize + 32); }
