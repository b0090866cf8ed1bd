/*
 * Turns the centre into a whole-pixel corner that world points are measured from: x 700.5 at width
 * 1280 gives 60.
 */
#include "world/Camera.h"

BoundingBox Camera::getBounds() const {
    const int left = static_cast<int>(position.x - width / 2);
    const int top = static_cast<int>(position.y - height / 2);
    return BoundingBox(left, top, width, height);
}

Vector2D Camera::toScreen(const Vector2D& p) const {
    const BoundingBox bounds = getBounds();
    return Vector2D(p.x - bounds.getMinX(), p.y - bounds.getMinY());
}
