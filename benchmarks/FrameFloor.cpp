#include "FrameFloor.h"

#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/GameSize.h"

namespace {
constexpr int kWidth = kGameWidth;
constexpr int kHeight = kGameHeight;
constexpr int kSprite = 48;
constexpr int kIcon = 16;
const char* const kFont = "resources/fonts/acttfpc/ATARCC__.ttf";

ALLEGRO_BITMAP* load(const char* name) {
    char path[128];
    std::snprintf(path, sizeof path, "resources/graphics/%s", name);
    return al_load_bitmap(path);
}
}  // namespace

// The smaller ratio wins, so the whole game picture fits: 1920 x 1200 gives min(1.5, 1.67) = 1.5,
// left 0 and top (1200 - 1080) / 2 = 60.
FrameFloor::FrameFloor(int screenWidth, int screenHeight)
    : width(screenWidth),
      height(screenHeight),
      scale(std::min(static_cast<float>(screenWidth) / kWidth, static_cast<float>(screenHeight) / kHeight)),
      left((screenWidth - kWidth * scale) / 2),
      top((screenHeight - kHeight * scale) / 2),
      tileset(load("tileset.png")),
      darkness(load("darkness.png")),
      hero(load("warrior.png")),
      monster(load("goblin.png")),
      icons(load("weakness.png")),
      items(load("items.png")),
      hud(load("playerhud.png")),
      clockFont(al_load_ttf_font(kFont, 50, 0)),
      hudFont(al_load_ttf_font(kFont, 16, 0)) {
    // Scaling comes before moving, so the offsets stay in screen pixels; at 1920 x 1200 the point
    // (100, 100) lands on (150, 210).
    al_identity_transform(&place);
    al_scale_transform(&place, scale, scale);
    al_translate_transform(&place, left, top);
}

FrameFloor::~FrameFloor() {
    for (ALLEGRO_BITMAP* b : {tileset, darkness, hero, monster, icons, items, hud})
        if (b) al_destroy_bitmap(b);
    if (clockFont) al_destroy_font(clockFont);
    if (hudFont) al_destroy_font(hudFont);
}

// A failed load only leaves a null pointer, and the drawing methods don't test for one.
bool FrameFloor::ready() const {
    return tileset && darkness && hero && monster && icons && items && hud && clockFont && hudFont;
}

void FrameFloor::tiles(const Scene& s) const {
    al_clear_to_color(al_map_rgb(0, 0, 0));
    tileLayer(s);
    overlay();
}

void FrameFloor::typical(const Scene& s) const {
    al_clear_to_color(al_map_rgb(0, 0, 0));
    tileLayer(s);
    sprites(s);
    // The darkness covers tiles and sprites, but the heads-up displays come after it and keep
    // their full brightness.
    overlay();
    heads();
}

void FrameFloor::onePass() const {
    al_clear_to_color(al_map_rgb(0, 0, 0));
    overlay();
}

void FrameFloor::tileLayer(const Scene& s) const {
    // Only the cells that reach into the screen, all of it (a game drawing at the
    // screen's size has no bars), copied without blending.
    const auto cell = [&](float screen, float offset, int view) {
        // Undoes the scaling and centring, then adds the view to get a world point. Rounding down
        // keeps points left of or above the maze out of cell 0.
        return static_cast<int>(std::floor((view + (screen - offset) / scale) / s.cellSize));
    };
    // Half a pixel short of the edge, so a boundary there adds no extra column: at scale 1 with
    // view 0, 1279.5 / 64 gives 19, where 1280 would give 20.
    const int firstCol = cell(0, left, s.viewX), lastCol = cell(width - 0.5f, left, s.viewX);
    const int firstRow = cell(0, top, s.viewY), lastRow = cell(height - 0.5f, top, s.viewY);
    ALLEGRO_STATE blending;
    al_store_state(&blending, ALLEGRO_STATE_BLENDER | ALLEGRO_STATE_TRANSFORM);
    al_use_transform(&place);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    // Every tile comes from one bitmap, so the draws can be batched. The blender must not change
    // while drawing is held, hence it is set before and restored after.
    al_hold_bitmap_drawing(true);
    for (int row = firstRow; row <= lastRow; ++row) {
        // Cells beyond the maze have no entry in the array; they stay black from the clear.
        if (row < 0 || row >= s.side) continue;
        for (int col = firstCol; col <= lastCol; ++col) {
            if (col < 0 || col >= s.side) continue;
            // The cell's value picks a tile from a vertical strip: value 3 with 64-pixel cells
            // reads from y = 192.
            al_draw_tinted_bitmap_region(tileset, s.tint, 0, s.cellSize * s.cells[row * s.side + col], s.cellSize,
                                         s.cellSize, col * s.cellSize - s.viewX, row * s.cellSize - s.viewY, 0);
        }
    }
    al_hold_bitmap_drawing(false);
    al_restore_state(&blending);
}

void FrameFloor::overlay() const {
    // Only the top-left 640 x 360 of the picture is used. Width and height are screen pixels, so
    // the shared transform must not be active here.
    al_draw_scaled_bitmap(darkness, 0, 0, kWidth / 2, kHeight / 2, 0, 0, width, height, 0);
}

void FrameFloor::sprites(const Scene& s) const {
    ALLEGRO_STATE placing;
    al_store_state(&placing, ALLEGRO_STATE_TRANSFORM);
    al_use_transform(&place);
    for (const Sprite& sprite : s.sprites) {
        const float left = sprite.x - kSprite / 2, top = sprite.y - kSprite / 2;
        switch (sprite.kind) {
        case kHero:
            al_draw_bitmap_region(hero, 0, 0, kSprite, kSprite, left, top, 0);
            break;
        case kMonster:
            al_draw_bitmap_region(monster, 0, 0, kSprite, kSprite, left, top, 0);
            // The icon spans y - 48 to y - 32, which leaves 8 pixels above the sprite's top at y -
            // 24.
            al_draw_bitmap_region(icons, 0, 0, kIcon, kIcon, sprite.x - kIcon / 2, sprite.y - kSprite, 0);
            break;
        case kItem:
            al_draw_bitmap_region(items, 0, 0, kSprite, kSprite, left, top, 0);
            break;
        }
    }
    al_restore_state(&placing);
}

// Both heads-up displays and the clock, where the game draws them.
void FrameFloor::heads() const {
    ALLEGRO_STATE placing;
    al_store_state(&placing, ALLEGRO_STATE_TRANSFORM);
    al_use_transform(&place);
    const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
    al_draw_text(clockFont, white, kWidth / 2, 20, ALLEGRO_ALIGN_CENTRE, "42");
    for (int side = 0; side < 2; ++side) {
        // The bars mirror each other (1202 = 1280 - 78) and grow towards the middle: white to 178
        // and red to 158 on the left, white to 1102 and red to 1122 on the right.
        const int anchor = side == 0 ? 78 : 1202;
        const int grows = side == 0 ? 1 : -1;
        al_draw_text(hudFont, white, side == 0 ? 45 : 1235, 116, ALLEGRO_ALIGN_CENTRE, "12");
        al_draw_text(hudFont, white, side == 0 ? 76 : 1204, 20, side == 0 ? ALLEGRO_ALIGN_LEFT : ALLEGRO_ALIGN_RIGHT,
                     "Warrior");
        al_draw_filled_rectangle(anchor, 46, anchor + grows * 100, 62, white);
        al_draw_filled_rectangle(anchor, 46, anchor + grows * 80, 62, al_map_rgb(255, 0, 0));
        al_draw_bitmap_region(items, 0, 0, kSprite, kSprite, side == 0 ? 80 : 1086, 76, 0);
        // The two panels lie side by side in the picture, 184 pixels each. Drawn after the bars
        // and the item, a panel lies on top of them, and the hero goes over the panel.
        al_draw_bitmap_region(hud, side * 184, 0, 184, 120, side == 0 ? 20 : 1076, 20, 0);
        al_draw_bitmap_region(hero, 0, 0, kSprite, kSprite, side == 0 ? 20 : 1212, 20, 0);
    }
    al_restore_state(&placing);
}
