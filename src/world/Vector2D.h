#pragma once

#include "world/Arithmetic.h"

// A 2D vector of doubles: positions, directions and velocities in world pixels.
class Vector2D {
public:
    double x;
    double y;

    Vector2D();
    Vector2D(double x, double y);
    ~Vector2D() {}

    double getX() const { return x; }
    double getY() const { return y; }

    Vector2D add(const Vector2D& o) const;
    Vector2D mult(double k) const;
    double distanceTo(const Vector2D& o) const;
    // Unit vector, or (0, 0) for a vector too short to have a direction.
    Vector2D normalize() const;
};
