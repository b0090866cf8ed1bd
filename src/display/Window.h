#pragma once

#include "world/BoundingBox.h"
#include "world/Vector2D.h"

// The window's size and the camera: the world point shown at the centre of the view.
class Window {
public:
    int width;
    int height;
    // Written directly by the map (recentre) and the game screen (follow the heroes).
    Vector2D position;

    static Window* getInstance();

    void setSize(int width, int height);
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // The view in world pixels; its origin is snapped to whole pixels toward zero.
    BoundingBox getBounds() const;
    // World point to screen point; keeps the fractional part of p.
    Vector2D getWindowPos(const Vector2D& p) const;

private:
    Window();
    static Window* instance;
};
