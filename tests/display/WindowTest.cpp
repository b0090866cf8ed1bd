/*
 * Checks the view rectangle around the window's position and the world-to-screen mapping built on
 * it. The window is one shared instance, so the fixture sets a 1280x720 size and puts the position
 * back after each test.
 */
#include <gtest/gtest.h>

#include "display/Window.h"

namespace {

class WindowView : public testing::Test {
protected:
    void SetUp() override {
        window = Window::getInstance();
        window->setSize(1280, 720);
        saved = window->position;
    }
    void TearDown() override { window->position = saved; }
    Window* window = nullptr;
    Vector2D saved;
};

TEST_F(WindowView, IsOneInstance) { EXPECT_EQ(Window::getInstance(), Window::getInstance()); }

// The corner is the centre minus half the size, cut to whole numbers: 100.7 - 640 = -539.3 gives
// -539.
TEST_F(WindowView, BoundsSnapTowardZero) {
    struct Case {
        Vector2D centre;
        double left, top;
    } cases[] = {
        {Vector2D(640, 360), 0, 0},
        {Vector2D(1000.9, 500.2), 360, 140},
        {Vector2D(639.5, 359.5), 0, 0},  // -0.5 truncates to 0, not down to -1
        {Vector2D(100.7, 50.3), -539, -309},
        {Vector2D(4000.25, 4090.75), 3360, 3730},
    };
    for (const Case& c : cases) {
        window->position = c.centre;
        const BoundingBox b = window->getBounds();
        EXPECT_EQ(b.getMinX(), c.left) << c.centre.x;
        EXPECT_EQ(b.getMinY(), c.top) << c.centre.y;
        EXPECT_EQ(b.getMaxX(), c.left + 1280);
        EXPECT_EQ(b.getMaxY(), c.top + 720);
    }
}

// Only the corner is cut, not the result: it lies at 360, so 1000.9 maps to 640.9 rather than 640.
TEST_F(WindowView, WorldToScreenKeepsTheFraction) {
    window->position = Vector2D(1000.9, 500.2);
    const Vector2D centre = window->getWindowPos(Vector2D(1000.9, 500.2));
    EXPECT_NEAR(centre.x, 640.9, 1e-9);
    EXPECT_NEAR(centre.y, 360.2, 1e-9);
    const Vector2D corner = window->getWindowPos(Vector2D(360, 140));
    EXPECT_EQ(corner.x, 0.0);
    EXPECT_EQ(corner.y, 0.0);
}

}  // namespace
