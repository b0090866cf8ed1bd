#pragma once

#include "world/Vector2D.h"

// Axis-aligned rectangle for collision and view culling. Overlap is strict:
// boxes that only share an edge or a corner do not intersect.
class BoundingBox {
public:
    Vector2D min;
    Vector2D max;

    BoundingBox();
    // Corners (x, y) and (x + w, y + h), summed in integers.
    BoundingBox(int x, int y, int w, int h);
    ~BoundingBox() {}

    double getMinX() const { return min.x; }
    double getMaxX() const { return max.x; }
    double getMinY() const { return min.y; }
    double getMaxY() const { return max.y; }

    bool intersects(const BoundingBox& o) const;
};
