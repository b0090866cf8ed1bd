#pragma once

#include "world/Arithmetic.h"

#include <cmath>

// A 2D vector of doubles: positions, directions and velocities in world pixels.
// Inline: every step makes and adds thousands of them.
class Vector2D {
public:
    double x;
    double y;

    Vector2D() : x(0.0), y(0.0) {}
    Vector2D(double x, double y) : x(x), y(y) {}
    ~Vector2D() {}

    double getX() const { return x; }
    double getY() const { return y; }

    Vector2D add(const Vector2D& o) const { return Vector2D(x + o.x, y + o.y); }
    Vector2D mult(double k) const { return Vector2D(x * k, y * k); }
    double distanceTo(const Vector2D& o) const {
        const double dx = x - o.x;
        const double dy = y - o.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    // Unit vector, or (0, 0) for a vector too short to have a direction.
    Vector2D normalize() const;
};
