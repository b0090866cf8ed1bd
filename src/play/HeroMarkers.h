#pragma once

#include <allegro5/allegro.h>

#include "world/BoundingBox.h"
#include "world/Vector2D.h"

// Each player's badge, a "1" in blue or a "2" in orange: beside the hero's head (hero 1's
// to the left, hero 2's to the right, so two heroes on one spot still show both) and on
// that player's HUD, so a player always finds their own hero, even in a crowd.
class HeroMarkers {
public:
    static constexpr int kBadgeSize = 26;

    // Both heroes' badges, from their world positions; the view is in world pixels.
    static void drawBeside(const Vector2D& hero1, const Vector2D& hero2, const BoundingBox& view);
    // Player 0's or 1's badge with its top-left corner at a screen point.
    static void drawBadge(int player, float x, float y);

private:
    // Shared by every game and the HUD, like a sprite.
    static ALLEGRO_BITMAP* badges;
};
