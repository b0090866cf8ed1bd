/*
 * Arithmetic on pairs of doubles, where each operation returns a new vector or number and leaves
 * its operands unchanged.
 */
#include "world/Vector2D.h"

#include <cmath>

namespace {
// Below this length a vector has no usable direction.
constexpr double kMinLength = 0.00001;
}

Vector2D::Vector2D() : x(0.0), y(0.0) {}

Vector2D::Vector2D(double x, double y) : x(x), y(y) {}

Vector2D Vector2D::add(const Vector2D& o) const { return Vector2D(x + o.x, y + o.y); }

Vector2D Vector2D::mult(double k) const { return Vector2D(x * k, y * k); }

double Vector2D::distanceTo(const Vector2D& o) const {
    const double dx = x - o.x;
    const double dy = y - o.y;
    return std::sqrt(dx * dx + dy * dy);
}

Vector2D Vector2D::normalize() const {
    const double len = std::sqrt(x * x + y * y);
    // A zero vector fails this test, so 0 / 0 is never computed.
    if (len > kMinLength) return Vector2D(x / len, y / len);
    return Vector2D(0.0, 0.0);
}
