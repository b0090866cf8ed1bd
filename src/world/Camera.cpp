/*
 * Turns the camera's centre into a whole-pixel view rectangle, and maps world points by
 * subtracting that rectangle's corner.
 */
#include "world/Camera.h"

#include <cmath>

namespace {
// Halves go up: with grid 4, 6 becomes 8 and -6 becomes -4.
double onGrid(double value, int grid) { return std::floor(value / grid + 0.5) * grid; }
}  // namespace

BoundingBox Camera::getBounds() const {
    if (grid > 0) {
        // Floor, not a bare cast, keeps steps even below zero: -3 on grid 4 gives -4.
        const int left = static_cast<int>(std::floor((position.x - width / 2) / grid)) * grid;
        const int top = static_cast<int>(std::floor((position.y - height / 2) / grid)) * grid;
        return BoundingBox(left, top, width, height);
    }
    const int left = static_cast<int>(position.x - width / 2);
    const int top = static_cast<int>(position.y - height / 2);
    return BoundingBox(left, top, width, height);
}

Vector2D Camera::toScreen(const Vector2D& p) const {
    const BoundingBox bounds = getBounds();
    const Vector2D s(p.x - bounds.getMinX(), p.y - bounds.getMinY());
    return grid > 0 ? Vector2D(onGrid(s.x, grid), onGrid(s.y, grid)) : s;
}
