#include <gtest/gtest.h>

#include <string>

#include "display/TileSheet.h"
#include "support/Canvas.h"

namespace {

using Rgba = Canvas::Rgba;

constexpr int kTile = 10;

// Tile 0 in reds, tile 1 in blues, changing from pixel to pixel, one under the other.
ALLEGRO_BITMAP* twoTileSheet() {
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_NEW_BITMAP_PARAMETERS | ALLEGRO_STATE_TARGET_BITMAP);
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* sheet = al_create_bitmap(kTile, 2 * kTile);
    al_set_target_bitmap(sheet);
    for (int y = 0; y < 2 * kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            al_put_pixel(x, y, y < kTile ? al_map_rgb(100 + 10 * x + y, 0, 0) : al_map_rgb(0, 7 * x + y, 200));
    al_restore_state(&state);
    return sheet;
}

Rgba pixel(ALLEGRO_BITMAP* bitmap, int x, int y) {
    unsigned char r, g, b, a;
    al_unmap_rgba(al_get_pixel(bitmap, x, y), &r, &g, &b, &a);
    return {r, g, b, a};
}

// Filtered below a scale of 1, a tile's edge pixels take in up to half a pixel past its
// edge: there each copy holds the facing edge of the tile beside it on that side, never
// the tile that follows in the sheet, and along each side the whole edge.
TEST(TileSheet, EveryCopyIsFramedByTheFacingEdgesOfItsNeighbours) {
    ALLEGRO_BITMAP* sheet = twoTileSheet();
    TileSheet tiles;
    tiles.make(sheet, kTile);
    ASSERT_TRUE(tiles.ready());
    ASSERT_EQ(tiles.count(), 2);
    ALLEGRO_BITMAP* framed = tiles.picture();
    const int last = kTile - 1;
    int wrong = 0;
    for (int tile = 0; tile < 2; ++tile)
        for (int left = 0; left < 2; ++left)
            for (int right = 0; right < 2; ++right)
                for (int top = 0; top < 2; ++top)
                    for (int bottom = 0; bottom < 2; ++bottom) {
                        const int beside[TileSheet::kSides] = {left, right, top, bottom};
                        int x = 0, y = 0;
                        tiles.placeOf(tile, beside, x, y);
                        for (int i = 0; i < kTile; ++i) {
                            wrong += !(pixel(framed, x + i, y) == pixel(sheet, i, tile * kTile));
                            wrong += !(pixel(framed, x + i, y + last) == pixel(sheet, i, tile * kTile + last));
                            wrong += !(pixel(framed, x - 1, y + i) == pixel(sheet, last, left * kTile + i));
                            wrong += !(pixel(framed, x + kTile, y + i) == pixel(sheet, 0, right * kTile + i));
                            wrong += !(pixel(framed, x + i, y - 1) == pixel(sheet, i, top * kTile + last));
                            wrong += !(pixel(framed, x + i, y + kTile) == pixel(sheet, i, bottom * kTile));
                        }
                    }
    EXPECT_EQ(wrong, 0);
    al_destroy_bitmap(sheet);
}

// Unfiltered and unscaled, any copy of a tile draws the very pixels of the sheet's tile.
TEST(TileSheet, UnfilteredATileDrawsTheSheetsOwnPixels) {
    ALLEGRO_BITMAP* sheet = twoTileSheet();
    TileSheet tiles;
    tiles.make(sheet, kTile);
    ASSERT_TRUE(tiles.ready());
    const int beside[TileSheet::kSides] = {1, 0, 1, 1};
    for (int tile = 0; tile < 2; ++tile) {
        SCOPED_TRACE(std::to_string(tile));
        Canvas framed(32, 32), plain(32, 32);
        al_set_target_bitmap(framed.bitmap());
        tiles.draw(tile, beside, al_map_rgb(255, 255, 255), 7, 5);
        al_set_target_bitmap(plain.bitmap());
        al_draw_bitmap_region(sheet, 0, tile * kTile, kTile, kTile, 7, 5, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) ASSERT_EQ(framed.at(x, y), plain.at(x, y)) << x << "," << y;
    }
    al_destroy_bitmap(sheet);
}

}  // namespace
