#include "play/HeroMarkers.h"

#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cmath>

#include "display/Viewport.h"
#include "engine/Assets.h"
#include "play/Hud.h"
#include "world/Entity.h"

ALLEGRO_BITMAP* HeroMarkers::badges = nullptr;

namespace {
const char* const kBadgesPath = "resources/graphics/markers.png";

constexpr float kHalfBadge = HeroMarkers::kBadgeSize / 2.0f;
constexpr float kHalfHero = Entity::kSize / 2.0f;
// The arrow beside a badge at the edge, and the room the two keep from the edge.
constexpr float kArrowLength = 10;
constexpr float kArrowHalfWidth = 6;
constexpr float kEdgeRoom = kHalfBadge + kArrowLength + 4;

struct Offset {
    float x;
    float y;
};
// From the hero's centre to the middle of its badge, best first, for the badge on the
// player's own side (mirrored for player 1's): beside the class icon over the head, at
// the icon's height; the other side of it; beside the body; under the feet; high above.
const Offset kBeside[] = {{-20, -52}, {20, -52}, {-40, -6}, {40, -6}, {0, 42}, {0, -80}};

struct Box {
    float x0, y0, x1, y1;
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box around(float x, float y, float half) { return Box{x - half, y - half, x + half, y + half}; }

bool inside(const Vector2D& p, int width, int height) { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }

float onArtGrid(float value) { return std::floor(value / Viewport::kArtPixel) * Viewport::kArtPixel; }

// One step toward `to` out of eight: each part -1, 0 or 1.
void eighthToward(float dx, float dy, int& x, int& y) {
    // Within 22.5 degrees of an axis counts as that axis: tan(22.5) is about 0.414.
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    x = ax > 0.414f * ay ? (dx > 0 ? 1 : -1) : 0;
    y = ay > 0.414f * ax ? (dy > 0 ? 1 : -1) : 0;
}
}  // namespace

void HeroMarkers::place(const Vector2D heroes[2], int width, int height, Place places[2]) {
    for (int player = 0; player < 2; ++player) {
        const Vector2D& hero = heroes[player];
        const Vector2D& partner = heroes[1 - player];
        Place& at = places[player];
        at = Place();
        if (inside(hero, width, height)) {
            const float side = player == 0 ? 1.0f : -1.0f;
            const Box partnerBox = around(static_cast<float>(partner.x), static_cast<float>(partner.y), kHalfHero);
            bool placed = false;
            for (const Offset& offset : kBeside) {
                const float cx = static_cast<float>(hero.x) + side * offset.x;
                const float cy = static_cast<float>(hero.y) + offset.y;
                const Box badge = around(cx, cy, kHalfBadge);
                const bool onPicture = badge.x0 >= 0 && badge.y0 >= 0 && badge.x1 <= width && badge.y1 <= height;
                const bool overPartner = inside(partner, width, height) && badge.meets(partnerBox);
                const bool overOther =
                    player == 1 && badge.meets(Box{places[0].x, places[0].y, places[0].x + kBadgeSize, places[0].y + kBadgeSize});
                if (!onPicture || overPartner || overOther || Hud::covers(badge.x0, badge.y0, badge.x1, badge.y1))
                    continue;
                at.x = cx - kHalfBadge;
                at.y = cy - kHalfBadge;
                placed = true;
                break;
            }
            if (placed) continue;
            at.x = static_cast<float>(hero.x) + side * kBeside[0].x - kHalfBadge;
            at.y = static_cast<float>(hero.y) + kBeside[0].y - kHalfBadge;
            continue;
        }
        // Out of sight: at the nearest edge, clear of the HUD, pointing at the hero.
        float cx = std::clamp(static_cast<float>(hero.x), kEdgeRoom, width - kEdgeRoom);
        float cy = std::clamp(static_cast<float>(hero.y), kEdgeRoom, height - kEdgeRoom);
        float hudBottom = 0;
        if (Hud::covers(cx - kEdgeRoom, cy - kEdgeRoom, cx + kEdgeRoom, cy + kEdgeRoom, &hudBottom))
            cy = hudBottom + kEdgeRoom;
        at.x = cx - kHalfBadge;
        at.y = cy - kHalfBadge;
        at.outOfSight = true;
        eighthToward(static_cast<float>(hero.x) - cx, static_cast<float>(hero.y) - cy, at.towardX, at.towardY);
    }
}

void HeroMarkers::draw(const Vector2D& hero1, const Vector2D& hero2, const BoundingBox& view,
                       const bool computer[2]) {
    const Vector2D onPicture[2] = {Vector2D(hero1.x - view.getMinX(), hero1.y - view.getMinY()),
                                   Vector2D(hero2.x - view.getMinX(), hero2.y - view.getMinY())};
    Place places[2];
    place(onPicture, static_cast<int>(view.getMaxX() - view.getMinX()), static_cast<int>(view.getMaxY() - view.getMinY()),
          places);
    for (int player = 0; player < 2; ++player) {
        // On whole art pixels, as every sprite lands.
        places[player].x = onArtGrid(places[player].x);
        places[player].y = onArtGrid(places[player].y);
        drawBadge(player, places[player].x, places[player].y, computer[player]);
        if (places[player].outOfSight) drawArrow(player, places[player]);
    }
}

ALLEGRO_COLOR HeroMarkers::playerColour(int player) {
    return player == 0 ? al_map_rgb(120, 194, 244) : al_map_rgb(236, 124, 36);
}

void HeroMarkers::drawArrow(int player, const Place& place) {
    const float cx = place.x + kHalfBadge, cy = place.y + kHalfBadge;
    // Along the way toward the hero, and across it.
    const float length = std::sqrt(static_cast<float>(place.towardX * place.towardX + place.towardY * place.towardY));
    const float ax = place.towardX / length, ay = place.towardY / length;
    const float bx = -ay, by = ax;
    const float base = kHalfBadge + 2;
    const ALLEGRO_COLOR colour = player == 0 ? al_map_rgb(58, 100, 206) : al_map_rgb(236, 124, 36);
    const ALLEGRO_COLOR rim = al_map_rgb(20, 16, 28);
    for (int pass = 0; pass < 2; ++pass) {
        // A dark rim first, then the colour inside it, so it reads over any floor.
        const float grow = pass == 0 ? 2.0f : 0.0f;
        const float tipX = cx + ax * (base + kArrowLength + grow), tipY = cy + ay * (base + kArrowLength + grow);
        const float w = kArrowHalfWidth + grow;
        const float baseX = cx + ax * (base - grow), baseY = cy + ay * (base - grow);
        al_draw_filled_triangle(tipX, tipY, baseX + bx * w, baseY + by * w, baseX - bx * w, baseY - by * w,
                                pass == 0 ? rim : colour);
    }
}

void HeroMarkers::drawBadge(int player, float x, float y, bool computer) {
    if (!Assets::load(badges, kBadgesPath)) return;
    // The computer's badges follow the two players' in the sheet.
    const int cell = player + (computer ? 2 : 0);
    al_draw_bitmap_region(badges, kBadgeSize * cell, 0, kBadgeSize, kBadgeSize, x, y, 0);
}
