#pragma once

#include "world/Vector2D.h"

// Facing of a hero and of the attack it makes.
enum Orientation { UP = 0, LEFT = 1, RIGHT = 2, DOWN = 3 };

// One pixel in the facing's direction; y grows downward.
inline Vector2D unitVector(Orientation facing) {
    switch (facing) {
        case UP: return Vector2D(0, -1);
        case LEFT: return Vector2D(-1, 0);
        case RIGHT: return Vector2D(1, 0);
        case DOWN: return Vector2D(0, 1);
    }
    return Vector2D(0, 0);
}
