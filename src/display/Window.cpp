/*
 * Keeps one shared camera and view size, created at first use, and turns world points into screen
 * points.
 */
#include "display/Window.h"

Window* Window::instance = nullptr;

Window::Window() : width(1280), height(720), position(0.0, 0.0) {}

Window* Window::getInstance() {
    if (!instance) instance = new Window();
    return instance;
}

void Window::setSize(int w, int h) {
    width = w;
    height = h;
}

BoundingBox Window::getBounds() const {
    // At width 1280, position.x 700.75 gives 60.75, cut to left 60.
    const int left = static_cast<int>(position.x - width / 2);
    const int top = static_cast<int>(position.y - height / 2);
    return BoundingBox(left, top, width, height);
}

Vector2D Window::getWindowPos(const Vector2D& p) const {
    const BoundingBox bounds = getBounds();
    return Vector2D(p.x - bounds.getMinX(), p.y - bounds.getMinY());
}
