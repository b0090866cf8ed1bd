// The picture files the game draws from: each must load, have the size its cells are
// cut from, and hold a picture in every cell the game draws.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Frame sheets: a row of frames over a row of their hurt rims or hit flashes.
std::vector<Cell> frameCells(int frames) {
    std::vector<Cell> cells;
    for (int i = 0; i < frames; ++i) {
        cells.push_back({48 * i, 0, 48, 48});
        cells.push_back({48 * i, 48, 48, 48});
    }
    return cells;
}

const std::vector<SheetCase>& sheets() {
    static const std::vector<SheetCase> table = {
        {"resources/graphics/tileset.png", 64, 128, column(0, 64, 2), true},
        {"resources/graphics/rock.png", 64, 64, column(0, 64, 1), true},
        {"resources/graphics/markers.png", 104, 26, row(26, 4), false},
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
        {"resources/graphics/particles-turned.png", 32, 544, column(0, 32, 17), false},
        {"resources/graphics/warrior-frames.png", 336, 96, frameCells(7), false},
        {"resources/graphics/mage-frames.png", 336, 96, frameCells(7), false},
        {"resources/graphics/rogue-frames.png", 336, 96, frameCells(7), false},
        {"resources/graphics/spider-frames.png", 288, 96, frameCells(6), false},
        {"resources/graphics/bat-frames.png", 288, 96, frameCells(6), false},
        {"resources/graphics/minotaur-frames.png", 288, 96, frameCells(6), false},
        {"resources/graphics/construct-frames.png", 288, 96, frameCells(6), false},
        {"resources/graphics/witch-frames.png", 288, 96, frameCells(6), false},
        {"resources/graphics/zombie-frames.png", 288, 96, frameCells(6), false},
        {"resources/graphics/medusa-frames.png", 288, 96, frameCells(6), false},
        {"resources/graphics/goblin-frames.png", 288, 96, frameCells(6), false},
        {"resources/graphics/ghost-frames.png", 288, 96, frameCells(6), false},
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
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(GamePictures, SpriteFile, testing::ValuesIn(sheets()), fileName);

// One 48 x 48 character as the game draws it: which pixels are opaque, and their mean colour.
struct Figure {
    explicit Figure(const char* path) {
        ALLEGRO_BITMAP* sheet = al_load_bitmap(path);
        if (!sheet) return;
        double sum[3] = {0, 0, 0};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                unsigned char r, g, b, a;
                al_unmap_rgba(al_get_pixel(sheet, x, y), &r, &g, &b, &a);
                solid[y][x] = a == 255;
                if (!solid[y][x]) continue;
                sum[0] += r, sum[1] += g, sum[2] += b;
                centreX += x, centreY += y;
                ++area;
            }
        al_destroy_bitmap(sheet);
        for (int c = 0; c < 3; ++c) mean[c] = area ? sum[c] / area : 0.0;
        if (area) centreX /= area, centreY /= area;
    }
    static constexpr int kSize = 48;
    bool solid[kSize][kSize] = {};
    int area = 0;
    double mean[3] = {0, 0, 0};
    double centreX = 0.0, centreY = 0.0;
};

// Distance between the two mean colours, in RGB steps: how alike the two read at a glance.
double colourDifference(const Figure& a, const Figure& b) {
    return std::sqrt(std::pow(a.mean[0] - b.mean[0], 2) + std::pow(a.mean[1] - b.mean[1], 2) +
                     std::pow(a.mean[2] - b.mean[2], 2));
}

// How much the two outlines cover each other (shared over joint area) with their centres
// laid on one another: 1 is the same shape, wherever it stands in its cell.
double outlineOverlap(const Figure& a, const Figure& b) {
    constexpr int n = Figure::kSize;
    const int dx = static_cast<int>(std::lround(a.centreX - b.centreX));
    const int dy = static_cast<int>(std::lround(a.centreY - b.centreY));
    int both = 0, either = 0;
    for (int y = -n; y < 2 * n; ++y)
        for (int x = -n; x < 2 * n; ++x) {
            const bool inA = x >= 0 && y >= 0 && x < n && y < n && a.solid[y][x];
            const int bx = x - dx, by = y - dy;
            const bool inB = bx >= 0 && by >= 0 && bx < n && by < n && b.solid[by][bx];
            both += inA && inB;
            either += inA || inB;
        }
    return either ? static_cast<double>(both) / either : 0.0;
}

struct LookAlike {
    const char* hero;
    const char* monster;
};

void PrintTo(const LookAlike& pair, std::ostream* os) { *os << pair.hero << " and " << pair.monster; }

class HeroAndMonster : public testing::TestWithParam<LookAlike> {};

// A monster must never pass for a hero, in colour or in shape. By these measures the goblin
// once stood 22 from the Rogue in colour with outlines overlapping by 0.82, the witch's
// outline the Mage's by 0.71; the heroes, told apart at a glance, overlap by 0.66 to 0.78.
TEST_P(HeroAndMonster, DifferInColourAndOutline) {
    const Figure hero((std::string("resources/graphics/") + GetParam().hero + ".png").c_str());
    const Figure monster((std::string("resources/graphics/") + GetParam().monster + ".png").c_str());
    ASSERT_GT(hero.area, 0);
    ASSERT_GT(monster.area, 0);
    const double colour = colourDifference(hero, monster), overlap = outlineOverlap(hero, monster);
    RecordProperty("ColourDifference", static_cast<int>(std::lround(colour)));
    RecordProperty("OutlineOverlapPercent", static_cast<int>(std::lround(100 * overlap)));
    EXPECT_GE(colour, 45.0);
    EXPECT_LE(overlap, 0.65);
}

INSTANTIATE_TEST_SUITE_P(Pairs, HeroAndMonster,
                         testing::Values(LookAlike{"rogue", "goblin"}, LookAlike{"mage", "witch"}),
                         [](const testing::TestParamInfo<LookAlike>& info) {
                             return std::string(info.param.hero) + "_" + info.param.monster;
                         });

}  // namespace
