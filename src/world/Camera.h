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
    // The match's step the picture shows: what moves in place (breath, a hover) reads it.
    int step = 0;

    Camera() = default;
    explicit Camera(const Vector2D& position) : position(position) {}

    // The view in world pixels; its origin is snapped to whole pixels toward zero.
    BoundingBox getBounds() const;
    // World point to screen point; keeps the fractional part of p.
    Vector2D toScreen(const Vector2D& p) const;
};
