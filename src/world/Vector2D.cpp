#include "world/Vector2D.h"

#include <cmath>

namespace {
// Below this length a vector has no usable direction.
constexpr double kMinLength = 0.00001;
}

Vector2D Vector2D::normalize() const {
    const double len = std::sqrt(x * x + y * y);
    // A zero vector fails this test, so 0 / 0 is never computed.
    if (len > kMinLength) return Vector2D(x / len, y / len);
    return Vector2D(0.0, 0.0);
}
