#pragma once

#include "display/GameSize.h"
#include "world/BoundingBox.h"
#include "world/Vector2D.h"

// What the players see of the maze: a picture of the game's size whose centre is the
// world point `position`. The screen that shows a game owns one and hands it to drawing.
class Camera {
public:
    int width = kGameWidth;
    int height = kGameHeight;
    Vector2D position;
    // Pixels of the grid drawing lands on: 0 keeps world points' fractions; n puts the
    // view's corner and every point it maps on whole multiples of n.
    int grid = 0;
    // The match's step the picture shows: what moves in place (breath, a hover) reads it.
    int step = 0;

    Camera() = default;
    explicit Camera(const Vector2D& position) : position(position) {}

    // The view in world pixels; its origin is snapped to whole pixels toward zero, or
    // down to the grid when there is one.
    BoundingBox getBounds() const;
    // World point to screen point; keeps the fractional part of p, or rounds it to the
    // nearest point of the grid.
    Vector2D toScreen(const Vector2D& p) const;
};
