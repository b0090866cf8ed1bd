/*
 * Builds boxes from a corner and a size and tests overlap per axis; a zero-size box strictly
 * inside another intersects it.
 */
#include "world/BoundingBox.h"

BoundingBox::BoundingBox() : min(0.0, 0.0), max(0.0, 0.0) {}

BoundingBox::BoundingBox(int x, int y, int w, int h)
    : min(static_cast<double>(x), static_cast<double>(y)),
      max(static_cast<double>(x + w), static_cast<double>(y + h)) {}

bool BoundingBox::intersects(const BoundingBox& o) const {
    return o.min.x < max.x && min.x < o.max.x && o.min.y < max.y && min.y < o.max.y;
}
