// One pixel grid: the pictures the game shows at their own size keep the sprites' art
// pixels, two screen pixels square, so nothing finer blurs when the screen is scaled.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct GridCase {
    const char* path;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.path; }

class TwoPixelGrid : public testing::TestWithParam<GridCase> {};

// Every two-by-two block from an even corner is one colour: no detail of a single pixel.
TEST_P(TwoPixelGrid, EveryArtPixelIsTwoPixelsSquare) {
    ALLEGRO_BITMAP* picture = al_load_bitmap(GetParam().path);
    ASSERT_NE(picture, nullptr);
    al_lock_bitmap(picture, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    const int w = al_get_bitmap_width(picture), h = al_get_bitmap_height(picture);
    ASSERT_EQ(w % 2, 0);
    ASSERT_EQ(h % 2, 0);
    auto colour = [&](int x, int y) {
        unsigned char r, g, b, a;
        al_unmap_rgba(al_get_pixel(picture, x, y), &r, &g, &b, &a);
        // Every see-through pixel is alike, whatever colour it keeps.
        return a == 0 ? 0u : static_cast<unsigned>(r) << 24 | g << 16 | b << 8 | a;
    };
    int broken = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const unsigned c = colour(x, y);
            if (colour(x + 1, y) == c && colour(x, y + 1) == c && colour(x + 1, y + 1) == c) continue;
            if (broken++ == 0) firstX = x, firstY = y;
        }
    al_unlock_bitmap(picture);
    al_destroy_bitmap(picture);
    RecordProperty("BrokenBlocks", broken);
    EXPECT_EQ(broken, 0) << "the first at " << firstX << "," << firstY;
}

INSTANTIATE_TEST_SUITE_P(Pictures, TwoPixelGrid,
                         testing::Values(GridCase{"resources/graphics/playerhud.png"},
                                         GridCase{"resources/graphics/title.png"},
                                         GridCase{"resources/graphics/markers.png"},
                                         GridCase{"resources/graphics/warrior-frames.png"},
                                         GridCase{"resources/graphics/mage-frames.png"},
                                         GridCase{"resources/graphics/rogue-frames.png"},
                                         GridCase{"resources/graphics/spider-frames.png"},
                                         GridCase{"resources/graphics/bat-frames.png"},
                                         GridCase{"resources/graphics/minotaur-frames.png"},
                                         GridCase{"resources/graphics/construct-frames.png"},
                                         GridCase{"resources/graphics/witch-frames.png"},
                                         GridCase{"resources/graphics/zombie-frames.png"},
                                         GridCase{"resources/graphics/medusa-frames.png"},
                                         GridCase{"resources/graphics/goblin-frames.png"},
                                         GridCase{"resources/graphics/ghost-frames.png"}),
                         [](const testing::TestParamInfo<GridCase>& info) {
                             std::string name = info.param.path;
                             name = name.substr(name.rfind('/') + 1);
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// The game doubles each spark and fades it as a whole: its own pixels are solid or empty,
// never a soft glow that doubles into a blur.
TEST(ParticleSparks, AreSolidPixelsWithoutASoftEdge) {
    for (const char* path : {"resources/graphics/particles.png", "resources/graphics/particles-turned.png"}) {
        ALLEGRO_BITMAP* sheet = al_load_bitmap(path);
        ASSERT_NE(sheet, nullptr) << path;
        int soft = 0;
        for (int y = 0; y < al_get_bitmap_height(sheet); ++y)
            for (int x = 0; x < al_get_bitmap_width(sheet); ++x) {
                unsigned char r, g, b, a;
                al_unmap_rgba(al_get_pixel(sheet, x, y), &r, &g, &b, &a);
                soft += a != 0 && a != 255;
            }
        al_destroy_bitmap(sheet);
        EXPECT_EQ(soft, 0) << path;
    }
}

}  // namespace
