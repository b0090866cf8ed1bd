#include "play/HeroMarkers.h"

#include "engine/Assets.h"

ALLEGRO_BITMAP* HeroMarkers::badges = nullptr;

namespace {
const char* const kBadgesPath = "resources/graphics/markers.png";

// From the hero's centre to the middle of its badge: out to the side of the class icon
// the hero wears over its head, at the icon's height, the badge's point toward the hero.
constexpr float kBesideX = 20;
constexpr float kAboveY = 52;
}  // namespace

void HeroMarkers::drawBeside(const Vector2D& hero1, const Vector2D& hero2, const BoundingBox& view) {
    const Vector2D* heroes[2] = {&hero1, &hero2};
    for (int player = 0; player < 2; ++player) {
        const float side = player == 0 ? -kBesideX : kBesideX;
        const float x = static_cast<float>(heroes[player]->x - view.getMinX()) + side - kBadgeSize / 2;
        const float y = static_cast<float>(heroes[player]->y - view.getMinY()) - kAboveY;
        drawBadge(player, x, y);
    }
}

void HeroMarkers::drawBadge(int player, float x, float y) {
    if (!Assets::load(badges, kBadgesPath)) return;
    al_draw_bitmap_region(badges, kBadgeSize * player, 0, kBadgeSize, kBadgeSize, x, y, 0);
}
