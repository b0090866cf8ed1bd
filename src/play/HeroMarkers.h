#pragma once

#include <allegro5/allegro.h>

#include "world/BoundingBox.h"
#include "world/Vector2D.h"

// Each player's badge, a "1" in blue or a "2" in orange, so a player always finds their own
// hero, even in a crowd or out of sight: beside the hero's head (hero 1's to the left, hero
// 2's to the right) but never over the partner, and for a hero outside the view at the
// nearest edge with an arrow toward it. The HUD shows the same badge beside the hero's name.
class HeroMarkers {
public:
    static constexpr int kBadgeSize = 26;

    // Where a badge goes on the picture: its top-left corner and, for a hero out of
    // sight, the way toward it in steps of an eighth of a turn (each -1, 0 or 1).
    struct Place {
        float x = 0;
        float y = 0;
        bool outOfSight = false;
        int towardX = 0;
        int towardY = 0;
    };

    // Both heroes' badges, from their world positions; the view is in world pixels. A
    // hero the computer steers (`computer`, one flag a hero) shows the computer's badge.
    static void draw(const Vector2D& hero1, const Vector2D& hero2, const BoundingBox& view,
                     const bool computer[2]);
    // Where both badges go for heroes at these points of a picture `width` x `height`.
    static void place(const Vector2D heroes[2], int width, int height, Place places[2]);
    // Player 0's or 1's badge with its top-left corner at a screen point; with
    // `computer`, the computer's badge in that player's colours.
    static void drawBadge(int player, float x, float y, bool computer = false);
    // Player 0's or 1's badge colour, for words that name that player.
    static ALLEGRO_COLOR playerColour(int player);

private:
    static void drawArrow(int player, const Place& place);

    // Shared by every game and the HUD, like a sprite.
    static ALLEGRO_BITMAP* badges;
};
