#pragma once

#include <allegro5/allegro.h>

#include "display/TileSheet.h"
#include "world/BoundingBox.h"

// The solid rock beyond the maze's outer wall, in the maze's tint, so that a view reaching
// past the maze's edge never shows a black void. Drawn before the maze's tiles, only on
// the cells around the view that lie off the maze's grid.
class Bedrock {
public:
    // The view is in world pixels, as the camera gives it. `filtered`: the frame's
    // pictures are filtered (below a scale of 1), and the rock comes framed by itself.
    static void draw(ALLEGRO_COLOR tint, const BoundingBox& view, bool filtered = false);

private:
    // Shared by every game, like a sprite.
    static ALLEGRO_BITMAP* rock;
    // Filtered, the rock's edges must meet the next rock's, not the clamped edge of its picture.
    static const TileSheet& framedRock();
};
