// The frames a character is drawn in: made from its one sprite, they keep its colours,
// its standing frame is the sprite itself, and each step of a walk moves something.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

constexpr int kCell = 48;
constexpr unsigned kOutline = 20u << 24 | 16u << 16 | 28u << 8 | 255u;

// A loaded picture's pixels as RGBA words, 0 for every see-through pixel.
class Pixels {
public:
    explicit Pixels(const std::string& path) {
        ALLEGRO_BITMAP* b = al_load_bitmap(path.c_str());
        if (!b) return;
        w = al_get_bitmap_width(b), h = al_get_bitmap_height(b);
        al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char r, g, bl, a;
                al_unmap_rgba(al_get_pixel(b, x, y), &r, &g, &bl, &a);
                words.push_back(a == 0 ? 0u : static_cast<unsigned>(r) << 24 | g << 16 | bl << 8 | a);
            }
        al_unlock_bitmap(b);
        al_destroy_bitmap(b);
    }
    unsigned at(int x, int y) const { return words[static_cast<std::size_t>(y * w + x)]; }
    bool loaded() const { return !words.empty(); }
    int w = 0, h = 0;

private:
    std::vector<unsigned> words;
};

struct Kind {
    const char* name;
    int frames;  // standing, breath, four steps, and for a hero the lunge
    bool hero;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class FrameSheet : public testing::TestWithParam<Kind> {
protected:
    FrameSheet()
        : sheet("resources/graphics/" + std::string(GetParam().name) + "-frames.png"),
          sprite("resources/graphics/" + std::string(GetParam().name) + ".png") {}
    // Pixels in which frames a and b (columns of the top row) differ.
    int differences(int a, int b) const {
        int n = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) n += sheet.at(a * kCell + x, y) != sheet.at(b * kCell + x, y);
        return n;
    }
    Pixels sheet, sprite;
};

TEST_P(FrameSheet, StandsAsItsSpriteAndEveryStepOfTheWalkMoves) {
    ASSERT_TRUE(sheet.loaded() && sprite.loaded());
    ASSERT_EQ(sheet.w, GetParam().frames * kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) ASSERT_EQ(sheet.at(x, y), sprite.at(x, y)) << x << "," << y;
    EXPECT_GT(differences(0, 1), 0) << "the breath";
    // The walk is four frames in a ring, each unlike the one before it and unlike standing.
    for (int step = 0; step < 4; ++step) {
        EXPECT_GT(differences(2 + step, 2 + (step + 1) % 4), 0) << "step " << step;
        EXPECT_GT(differences(2 + step, 0), 0) << "step " << step;
    }
    if (GetParam().hero) {
        EXPECT_GT(differences(6, 0), 0) << "the lunge";
    }
}

TEST_P(FrameSheet, EveryFrameKeepsTheSpritesColours) {
    ASSERT_TRUE(sheet.loaded() && sprite.loaded());
    std::set<unsigned> own;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) own.insert(sprite.at(x, y));
    for (int f = 1; f < GetParam().frames; ++f)
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                ASSERT_TRUE(own.count(sheet.at(f * kCell + x, y))) << "frame " << f << " at " << x << "," << y;
}

// Below each frame its hurt rim, one colour on that frame's own outline (a hero), or its
// hit flash, white wherever the frame is drawn (a monster).
TEST_P(FrameSheet, BelowEachFrameItsRimOrFlashFitsIt) {
    ASSERT_TRUE(sheet.loaded());
    for (int f = 0; f < GetParam().frames; ++f) {
        std::set<unsigned> rimColours;
        int rim = 0, outline = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const unsigned frame = sheet.at(f * kCell + x, y), below = sheet.at(f * kCell + x, kCell + y);
                if (GetParam().hero) {
                    if (below) {
                        rimColours.insert(below), ++rim;
                        ASSERT_EQ(frame, kOutline) << "frame " << f << " at " << x << "," << y;
                    }
                    outline += frame == kOutline;
                } else {
                    ASSERT_EQ(below, frame ? 0xFFFFFFFFu : 0u) << "frame " << f << " at " << x << "," << y;
                }
            }
        if (!GetParam().hero) continue;
        EXPECT_EQ(rimColours.size(), 1u) << "frame " << f;
        // The whole ring around it: at least the outline less the dark pixels inside it.
        EXPECT_GT(rim, outline / 2) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameSheet,
                         testing::Values(Kind{"warrior", 7, true}, Kind{"mage", 7, true}, Kind{"rogue", 7, true},
                                         Kind{"spider", 6, false}, Kind{"bat", 6, false}, Kind{"minotaur", 6, false},
                                         Kind{"construct", 6, false}, Kind{"witch", 6, false},
                                         Kind{"zombie", 6, false}, Kind{"medusa", 6, false}, Kind{"goblin", 6, false},
                                         Kind{"ghost", 6, false}),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
