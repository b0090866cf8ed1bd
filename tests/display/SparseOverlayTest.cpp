#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/SparseOverlay.h"
#include "support/Canvas.h"

namespace {

// A background where any pixel changed by mistake would show: a different colour each pixel.
void busyBackground(ALLEGRO_BITMAP* target) {
    ALLEGRO_LOCKED_REGION* r = al_lock_bitmap(target, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < al_get_bitmap_height(target); ++y) {
        unsigned char* row = static_cast<unsigned char*>(r->data) + y * r->pitch;
        for (int x = 0; x < al_get_bitmap_width(target); ++x) {
            row[4 * x] = static_cast<unsigned char>(x * 7 + y);
            row[4 * x + 1] = static_cast<unsigned char>(y * 5 + x * 3);
            row[4 * x + 2] = static_cast<unsigned char>(x ^ y);
            row[4 * x + 3] = 255;
        }
    }
    al_unlock_bitmap(target);
}

std::vector<unsigned char> pixelsOf(ALLEGRO_BITMAP* bitmap) {
    const int w = al_get_bitmap_width(bitmap), h = al_get_bitmap_height(bitmap);
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
    ALLEGRO_LOCKED_REGION* r = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * w * 4], static_cast<const unsigned char*>(r->data) + y * r->pitch,
                    w * 4);
    al_unlock_bitmap(bitmap);
    return out;
}

// Dark at half opacity, with clear holes: a wide one across the middle rows, two runs in
// one row, a clear left edge, and a clear pixel too narrow to be worth skipping.
ALLEGRO_BITMAP* holedPicture() {
    ALLEGRO_BITMAP* picture = Canvas::solid(96, 40, al_map_rgba(10, 0, 20, 128));
    ALLEGRO_BITMAP* previous = al_get_target_bitmap();
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_BLENDER);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_set_target_bitmap(picture);
    const ALLEGRO_COLOR clear = al_map_rgba(0, 0, 0, 0);
    al_draw_filled_rectangle(20, 6, 80, 30, clear);
    al_draw_filled_rectangle(4, 33, 30, 34, clear);
    al_draw_filled_rectangle(50, 33, 90, 34, clear);
    al_draw_filled_rectangle(0, 35, 40, 40, clear);
    al_draw_filled_rectangle(60, 2, 61, 3, clear);
    al_set_target_bitmap(previous);
    al_restore_state(&state);
    return picture;
}

struct StretchCase {
    const char* picture;  // a file, or null for the holed picture
    int sw, sh;           // the region drawn, from the top-left corner
    int dx, dy, dw, dh;   // where it lands
};

// Wherever the picture lands and however it is stretched, the target's pixels come out
// exactly as drawing the whole picture makes them.
TEST(SparseOverlay, DrawsTheSamePixelsAsThePictureDrawnWhole) {
    const StretchCase cases[] = {
        {"resources/graphics/darkness.png", 640, 360, 0, 0, 1280, 720},
        {"resources/graphics/darkness.png", 640, 360, 0, 0, 640, 360},
        {nullptr, 96, 40, 0, 0, 96, 40},
        {nullptr, 96, 40, 10, 4, 288, 120},
        {nullptr, 96, 40, 3, 7, 192, 40},
        {nullptr, 48, 20, 0, 0, 96, 40},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(std::string(c.picture ? c.picture : "holed") + " onto " + std::to_string(c.dw));
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
        ALLEGRO_BITMAP* picture = c.picture ? al_load_bitmap(c.picture) : holedPicture();
        ASSERT_NE(picture, nullptr);
        Canvas whole(c.dx + c.dw + 5, c.dy + c.dh + 5);
        busyBackground(whole.bitmap());
        al_draw_scaled_bitmap(picture, 0, 0, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh, 0);
        const std::vector<unsigned char> expected = pixelsOf(whole.bitmap());
        busyBackground(whole.bitmap());
        SparseOverlay overlay;
        overlay.draw(picture, 0, 0, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh);
        EXPECT_TRUE(pixelsOf(whole.bitmap()) == expected);
        al_destroy_bitmap(picture);
    }
}

// The game's darkness is clear over half its pixels; at least two fifths of it is skipped.
TEST(SparseOverlay, SkipsMostOfTheDarknessClearMiddle) {
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* darkness = al_load_bitmap("resources/graphics/darkness.png");
    ASSERT_NE(darkness, nullptr);
    SparseOverlay overlay;
    long drawn = 0;
    for (const SparseOverlay::Part& p : overlay.partsOf(darkness, 0, 0, 640, 360)) drawn += p.width * p.height;
    EXPECT_LT(drawn, 640 * 360 * 3 / 5);
    al_destroy_bitmap(darkness);
}

}  // namespace
