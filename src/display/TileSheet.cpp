#include "display/TileSheet.h"

#include <algorithm>
#include <cstring>

TileSheet::~TileSheet() {
    if (framed) al_destroy_bitmap(framed);
}

void TileSheet::make(ALLEGRO_BITMAP* sheet, int tileSize) {
    if (framed) al_destroy_bitmap(framed);
    framed = nullptr;
    tiles = 0;
    if (!sheet || tileSize <= 0) return;
    const int count = al_get_bitmap_height(sheet) / tileSize;
    if (count <= 0 || count > kMostTiles || al_get_bitmap_width(sheet) < tileSize) return;
    size = tileSize;
    tiles = count;
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS);
    // Where the sheet lives (memory or display), so the copies draw as fast as it does.
    al_set_new_bitmap_flags(al_get_bitmap_flags(sheet));
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888);
    framed = al_create_bitmap(size + 2 * kFrame, (size + 2 * kFrame) * tiles * copiesOfEach());
    al_restore_state(&state);
    if (!framed || !copyPixels(sheet)) {
        if (framed) al_destroy_bitmap(framed);
        framed = nullptr;
        tiles = 0;
    }
}

bool TileSheet::copyPixels(ALLEGRO_BITMAP* sheet) const {
    // Copied pixel by pixel, not drawn: no filter, blender or transform of the moment touches them.
    const ALLEGRO_LOCKED_REGION* from = al_lock_bitmap(sheet, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    if (!from) return false;
    const ALLEGRO_LOCKED_REGION* to = al_lock_bitmap(framed, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_WRITEONLY);
    if (!to) {
        al_unlock_bitmap(sheet);
        return false;
    }
    const auto source = [&](int tile, int x, int y) {
        return static_cast<const unsigned char*>(from->data) + (tile * size + y) * from->pitch + 4 * x;
    };
    const int side = size + 2 * kFrame, last = size - 1;
    for (int cell = 0; cell < tiles * copiesOfEach(); ++cell) {
        int beside[kSides];
        for (int s = kSides - 1, rest = cell; s >= 0; --s, rest /= tiles) beside[s] = rest % tiles;
        const int own = cell / copiesOfEach();
        for (int fy = -kFrame; fy < size + kFrame; ++fy) {
            unsigned char* row = static_cast<unsigned char*>(to->data) + (cell * side + kFrame + fy) * to->pitch;
            for (int fx = -kFrame; fx < size + kFrame; ++fx) {
                // Each side's frame is the facing edge of the tile beside it; a corner carries
                // on the frame above or below, the diagonal neighbour being unknown.
                const unsigned char* pixel = nullptr;
                const int x = std::clamp(fx, 0, last);
                if (fy < 0) pixel = source(beside[kTop], x, last);
                else if (fy > last) pixel = source(beside[kBottom], x, 0);
                else if (fx < 0) pixel = source(beside[kLeft], last, fy);
                else if (fx > last) pixel = source(beside[kRight], 0, fy);
                else pixel = source(own, fx, fy);
                std::memcpy(row + 4 * (kFrame + fx), pixel, 4);
            }
        }
    }
    al_unlock_bitmap(framed);
    al_unlock_bitmap(sheet);
    return true;
}

void TileSheet::placeOf(int index, const int beside[kSides], int& x, int& y) const {
    // The copies of a tile in the order make() lays them out: by neighbour left, right, top, bottom.
    int cell = index;
    for (int s = 0; s < kSides; ++s) cell = cell * tiles + beside[s];
    x = kFrame;
    y = cell * (size + 2 * kFrame) + kFrame;
}

void TileSheet::draw(int index, const int beside[kSides], ALLEGRO_COLOR tint, float x, float y) const {
    int sx = 0, sy = 0;
    placeOf(index, beside, sx, sy);
    al_draw_tinted_scaled_bitmap(framed, tint, sx, sy, size, size, x, y, size, size, 0);
}
