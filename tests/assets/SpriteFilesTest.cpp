// The picture files the game draws from: each must load, have the size its cells are
// cut from, and hold a picture in every cell the game draws.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct Cell {
    int x, y, w, h;
};

struct SheetCase {
    const char* path;
    int width, height;
    std::vector<Cell> cells;  // every cell the game draws
    bool tiles;               // cells are floor/wall tiles: opaque edge to edge
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.path; }

std::vector<Cell> column(int x, int size, int count) {
    std::vector<Cell> cells;
    for (int i = 0; i < count; ++i) cells.push_back({x, i * size, size, size});
    return cells;
}

std::vector<Cell> row(int size, int count) {
    std::vector<Cell> cells;
    for (int i = 0; i < count; ++i) cells.push_back({i * size, 0, size, size});
    return cells;
}

// Hero sheets: the hero, its hurt overlay, the attack; the Warrior also its sword turned left.
std::vector<Cell> heroCells(bool swordTurned) {
    std::vector<Cell> cells = {{0, 0, 48, 48}, {0, 48, 48, 48}, {48, 0, 48, 48}};
    if (swordTurned) cells.push_back({48, 48, 48, 48});
    return cells;
}

const std::vector<SheetCase>& sheets() {
    static const std::vector<SheetCase> table = {
        {"resources/graphics/tileset.png", 64, 128, column(0, 64, 2), true},
        {"resources/graphics/warrior.png", 96, 96, heroCells(true), false},
        {"resources/graphics/mage.png", 96, 96, heroCells(false), false},
        {"resources/graphics/rogue.png", 96, 96, heroCells(false), false},
        {"resources/graphics/spider.png", 48, 96, column(0, 48, 2), false},
        {"resources/graphics/bat.png", 48, 96, column(0, 48, 2), false},
        {"resources/graphics/minotaur.png", 48, 96, column(0, 48, 2), false},
        {"resources/graphics/construct.png", 48, 96, column(0, 48, 2), false},
        {"resources/graphics/witch.png", 48, 96, column(0, 48, 2), false},
        {"resources/graphics/zombie.png", 48, 96, column(0, 48, 2), false},
        {"resources/graphics/medusa.png", 48, 96, column(0, 48, 2), false},
        {"resources/graphics/goblin.png", 48, 96, column(0, 48, 2), false},
        {"resources/graphics/ghost.png", 48, 96, column(0, 48, 2), false},
        {"resources/graphics/weakness.png", 48, 16, row(16, 3), false},
        {"resources/graphics/items.png", 480, 48, row(48, 10), false},
        {"resources/graphics/particles.png", 32, 544, column(0, 32, 17), false},
    };
    return table;
}

class SpriteFile : public testing::TestWithParam<SheetCase> {
protected:
    void SetUp() override {
        bitmap = al_load_bitmap(GetParam().path);
        ASSERT_NE(bitmap, nullptr) << GetParam().path << " does not load";
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
    }
    void TearDown() override {
        if (!bitmap) return;
        al_unlock_bitmap(bitmap);
        al_destroy_bitmap(bitmap);
    }
    int alphaAt(int x, int y) const {
        unsigned char r, g, b, a;
        al_unmap_rgba(al_get_pixel(bitmap, x, y), &r, &g, &b, &a);
        return a;
    }
    // Pixels of the cell with at least this alpha.
    int opaquePixels(const Cell& c, int minAlpha = 1) const {
        int count = 0;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x)
                if (alphaAt(x, y) >= minAlpha) ++count;
        return count;
    }
    ALLEGRO_BITMAP* bitmap = nullptr;
};

TEST_P(SpriteFile, HasTheSizeItsCellsAreCutFrom) {
    EXPECT_EQ(al_get_bitmap_width(bitmap), GetParam().width);
    EXPECT_EQ(al_get_bitmap_height(bitmap), GetParam().height);
}

TEST_P(SpriteFile, EveryDrawnCellHoldsAPicture) {
    for (const Cell& c : GetParam().cells) {
        if (c.x + c.w > al_get_bitmap_width(bitmap) || c.y + c.h > al_get_bitmap_height(bitmap)) {
            ADD_FAILURE() << "cell at " << c.x << "," << c.y << " lies outside the picture";
            continue;
        }
        // A speck or an icon may be small, but not a stray dot or two.
        EXPECT_GE(opaquePixels(c), c.w * c.h / 32) << "cell at " << c.x << "," << c.y << " is (nearly) empty";
    }
}

TEST_P(SpriteFile, SpritesStandOnTransparencyAndTilesFillTheirCell) {
    for (const Cell& c : GetParam().cells) {
        if (c.x + c.w > al_get_bitmap_width(bitmap) || c.y + c.h > al_get_bitmap_height(bitmap)) continue;
        if (GetParam().tiles) {
            // The map copies tiles without blending: anything short of full alpha would show as a hole.
            EXPECT_EQ(opaquePixels(c, 255), c.w * c.h) << "tile at y " << c.y << " has see-through pixels";
        } else {
            // An opaque corner means a square backdrop that would hide the floor around the sprite.
            const int right = c.x + c.w - 1, bottom = c.y + c.h - 1;
            EXPECT_EQ(alphaAt(c.x, c.y) + alphaAt(right, c.y) + alphaAt(c.x, bottom) + alphaAt(right, bottom), 0)
                << "cell at " << c.x << "," << c.y << " has an opaque corner";
        }
    }
}

std::string fileName(const testing::TestParamInfo<SheetCase>& info) {
    std::string name = info.param.path;
    name = name.substr(name.rfind('/') + 1);
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(GamePictures, SpriteFile, testing::ValuesIn(sheets()), fileName);

}  // namespace
