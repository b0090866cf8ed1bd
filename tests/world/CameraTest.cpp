/*
 * Pins down the rounding in Camera, which places a view of the world around a centre point.
 * getBounds fixes the view's corner on whole units, or on a coarser grid when one is set, and
 * toScreen measures points from that same corner. The expected numbers are therefore linked: a
 * change to how the corner rounds also moves the points on screen.
 */
#include <gtest/gtest.h>

#include "world/Camera.h"

namespace {

TEST(Camera, BoundsSnapTowardZero) {
    struct Case {
        int width, height;
        Vector2D centre;
        double left, top;
    } cases[] = {
        {1280, 720, Vector2D(640, 360), 0, 0},
        {1280, 720, Vector2D(1000.9, 500.2), 360, 140},
        {1280, 720, Vector2D(639.5, 359.5), 0, 0},  // -0.5 truncates to 0, not down to -1
        {1280, 720, Vector2D(100.7, 50.3), -539, -309},
        {1280, 720, Vector2D(4000.25, 4090.75), 3360, 3730},
        {800, 600, Vector2D(1000.9, 500.2), 600, 200},
    };
    for (const Case& c : cases) {
        Camera camera(c.centre);
        camera.width = c.width;
        camera.height = c.height;
        const BoundingBox b = camera.getBounds();
        EXPECT_EQ(b.getMinX(), c.left) << c.centre.x;
        EXPECT_EQ(b.getMinY(), c.top) << c.centre.y;
        EXPECT_EQ(b.getMaxX(), c.left + c.width);
        EXPECT_EQ(b.getMaxY(), c.top + c.height);
    }
}

TEST(Camera, WorldToScreenKeepsTheFraction) {
    // The default view is 1280 by 720, so the corner is (360, 140). Only the corner is snapped:
    // 1000.9 - 360 leaves 640.9.
    const Camera camera(Vector2D(1000.9, 500.2));
    const Vector2D centre = camera.toScreen(Vector2D(1000.9, 500.2));
    EXPECT_NEAR(centre.x, 640.9, 1e-9);
    EXPECT_NEAR(centre.y, 360.2, 1e-9);
    const Vector2D corner = camera.toScreen(Vector2D(360, 140));
    EXPECT_EQ(corner.x, 0.0);
    EXPECT_EQ(corner.y, 0.0);
}

// On a grid (the art's, for drawing) the corner goes down onto it and every point to the
// nearest point of it, whatever the fractions.
TEST(Camera, OnAGridTheCornerAndEveryPointLandOnIt) {
    struct Case {
        Vector2D centre;
        double left, top;
        Vector2D point;
        double x, y;
    } cases[] = {
        {Vector2D(1000.9, 500.2), 360, 140, Vector2D(1000.9, 500.2), 640, 360},
        {Vector2D(1001.5, 501.0), 360, 140, Vector2D(1002.9, 500.9), 642, 360},
        {Vector2D(100.7, 50.3), -540, -310, Vector2D(101.1, 49.0), 642, 360},
        {Vector2D(639.5, 359.5), -2, -2, Vector2D(0, 0), 2, 2},
    };
    for (const Case& c : cases) {
        Camera camera(c.centre);
        camera.grid = 2;
        const BoundingBox b = camera.getBounds();
        EXPECT_EQ(b.getMinX(), c.left) << c.centre.x;
        EXPECT_EQ(b.getMinY(), c.top) << c.centre.y;
        EXPECT_EQ(b.getMaxX(), c.left + 1280);
        const Vector2D s = camera.toScreen(c.point);
        EXPECT_EQ(s.x, c.x) << c.point.x;
        EXPECT_EQ(s.y, c.y) << c.point.y;
    }
}

}  // namespace
