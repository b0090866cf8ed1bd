/*
 * Checks where items are drawn and which cell of the shared strip they use, by painting every cell
 * in its own colour and reading pixels back. The strip is a static of Item, so the fixture creates
 * it before each test and destroys it afterwards.
 */
#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include <memory>

#include "items/Item.h"
#include "support/Canvas.h"
#include "world/Camera.h"

namespace {

constexpr int kCell = 48;
constexpr int kCells = 10;

// A distinct colour for every cell of the synthetic items strip.
Canvas::Rgba cellColour(int cell) { return Canvas::Rgba{20 + 20 * cell, 230 - 20 * cell, 60 + 15 * cell, 255}; }

class ItemDraw : public testing::Test {
protected:
    void SetUp() override {
        Item::items = Canvas::solid(kCell * kCells, kCell, al_map_rgb(0, 0, 0));
        ALLEGRO_BITMAP* previous = al_get_target_bitmap();
        // The drawing target is global to the thread, so the previous one is kept and put back
        // after painting.
        al_set_target_bitmap(Item::items);
        for (int cell = 0; cell < kCells; ++cell) {
            const Canvas::Rgba c = cellColour(cell);
            al_draw_filled_rectangle(cell * kCell, 0, (cell + 1) * kCell, kCell, al_map_rgb(c.r, c.g, c.b));
        }
        al_set_target_bitmap(previous);
    }
    void TearDown() override {
        al_destroy_bitmap(Item::items);
        // Cleared so that no later test can draw from the destroyed bitmap.
        Item::items = nullptr;
    }
    Camera camera;
};

TEST_F(ItemDraw, LyingItemsLookAlikeButGold) {
    for (int kind = Item::kGold; kind <= Item::kPotionChange; ++kind) {
        SCOPED_TRACE(kind);
        // A new canvas for each kind, so pixels of the previous item cannot satisfy the checks.
        Canvas canvas;
        std::unique_ptr<Item> item(Item::create(kind));
        item->position = Vector2D(2000, 1500);
        camera.position = item->position;  // the item shows at the centre of the screen, (640, 360)
        item->render(camera);

        const Canvas::Rgba expected = cellColour(kind == Item::kGold ? 1 : 0);
        EXPECT_EQ(canvas.at(640, 360), expected);
        // The 48-pixel cell is centred: 640 - 24 gives 616 as the first column and 663 as the
        // last; the black checks lie one pixel outside.
        EXPECT_EQ(canvas.at(616, 336), expected);
        EXPECT_EQ(canvas.at(663, 383), expected);
        EXPECT_TRUE(canvas.isBlack(615, 360));
        EXPECT_TRUE(canvas.isBlack(664, 360));
        EXPECT_TRUE(canvas.isBlack(640, 335));
        EXPECT_TRUE(canvas.isBlack(640, 384));
    }
}

TEST_F(ItemDraw, HudIconIsTheKindsCell) {
    for (int kind = Item::kGold; kind <= Item::kPotionChange; ++kind) {
        SCOPED_TRACE(kind);
        Canvas canvas;
        std::unique_ptr<Item> item(Item::create(kind));
        item->renderScreen(100, 200);

        // The kind is the cell number here, and the given point is the icon's top left corner, so
        // it covers 100 to 147 and 200 to 247.
        const Canvas::Rgba expected = cellColour(kind);
        EXPECT_EQ(canvas.at(100, 200), expected);
        EXPECT_EQ(canvas.at(147, 247), expected);
        EXPECT_TRUE(canvas.isBlack(99, 200));
        EXPECT_TRUE(canvas.isBlack(148, 200));
        EXPECT_TRUE(canvas.isBlack(100, 199));
        EXPECT_TRUE(canvas.isBlack(100, 248));
    }
}

}  // namespace
