#pragma once

#include "world/Vector2D.h"

// Axis-aligned rectangle for collision and view culling. Overlap is strict:
// boxes that only share an edge or a corner do not intersect. Inline, as the
// collision tests of every step are.
class BoundingBox {
public:
    Vector2D min;
    Vector2D max;

    BoundingBox() : min(0.0, 0.0), max(0.0, 0.0) {}
    // Corners (x, y) and (x + w, y + h), summed in integers.
    BoundingBox(int x, int y, int w, int h)
        : min(static_cast<double>(x), static_cast<double>(y)),
          max(static_cast<double>(x + w), static_cast<double>(y + h)) {}
    ~BoundingBox() {}

    double getMinX() const { return min.x; }
    double getMaxX() const { return max.x; }
    double getMinY() const { return min.y; }
    double getMaxY() const { return max.y; }

    bool intersects(const BoundingBox& o) const {
        return o.min.x < max.x && min.x < o.max.x && o.min.y < max.y && min.y < o.max.y;
    }
};
