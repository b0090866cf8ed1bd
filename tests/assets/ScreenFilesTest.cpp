// The screen pictures and the font: sizes the screens rely on, the HUD frame's
// clear windows over the game's text, bars and icons, the darkness falling off
// toward the edges, and a font that holds every character the game writes.
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Assets.h"

namespace {

struct Bitmap {
    explicit Bitmap(const char* path) : bmp(al_load_bitmap(path)) {}
    ~Bitmap() {
        if (bmp) al_destroy_bitmap(bmp);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    int alpha(int x, int y) const {
        unsigned char r, g, b, a;
        al_unmap_rgba(al_get_pixel(bmp, x, y), &r, &g, &b, &a);
        return a;
    }
    bool dark(int x, int y) const {
        unsigned char r, g, b, a;
        al_unmap_rgba(al_get_pixel(bmp, x, y), &r, &g, &b, &a);
        return a == 0 || (r == 0 && g == 0 && b == 0);
    }
    ALLEGRO_BITMAP* bmp;
};

struct Font {
    explicit Font(int size) : font(al_load_ttf_font(Assets::kFontPath, size, 0)) {}
    ~Font() {
        if (font) al_destroy_font(font);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    int width(const char* text) const { return al_get_text_width(font, text); }
    ALLEGRO_FONT* font;
};

struct Rect {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
};

// Counts the pixels of r (offset by ox, oy) whose alpha is inside [lo, hi].
int countAlpha(const Bitmap& b, Rect r, int ox, int oy, int lo, int hi) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const int a = b.alpha(ox + x, oy + y);
            if (a >= lo && a <= hi) ++n;
        }
    return n;
}

int area(Rect r) { return (r.x1 - r.x0) * (r.y1 - r.y0); }

struct SizeCase {
    const char* path;
    int width, height;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.path; }

class ScreenFileSize : public testing::TestWithParam<SizeCase> {};

TEST_P(ScreenFileSize, LoadsWithTheSizeTheScreensDrawFrom) {
    const SizeCase& c = GetParam();
    Bitmap b(c.path);
    ASSERT_NE(b.bmp, nullptr) << c.path;
    EXPECT_EQ(al_get_bitmap_width(b.bmp), c.width);
    EXPECT_EQ(al_get_bitmap_height(b.bmp), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFileSize,
    testing::Values(SizeCase{"resources/graphics/playerhud.png", 368, 240},
                    SizeCase{"resources/graphics/darkness.png", 640, 360},
                    SizeCase{"resources/graphics/credits.png", 1280, 46},
                    SizeCase{"resources/graphics/instructions.png", 1280, 720},
                    SizeCase{"resources/graphics/gameover.png", 1280, 720}));

TEST(TitlePicture, SpansTheScreenAndEndsAboveThePromptOnceLanded) {
    Bitmap b("resources/graphics/title.png");
    ASSERT_NE(b.bmp, nullptr);
    EXPECT_EQ(al_get_bitmap_width(b.bmp), 1280);
    // Landed at y 16, it must end above the prompt line at 640.
    EXPECT_LE(al_get_bitmap_height(b.bmp), 620);
    EXPECT_GT(countAlpha(b, {0, 0, 1280, al_get_bitmap_height(b.bmp)}, 0, 0, 255, 255), 0);
}

// One HUD frame of the atlas, with the places the game draws under it, relative
// to the frame's corner.
struct HudCase {
    const char* name;
    int atlasX, atlasY;
    bool left;
    std::vector<int> openSlots;  // left edges of the slots a hero of this frame has
};

void PrintTo(const HudCase& c, std::ostream* os) { *os << c.name; }

class HudFrame : public testing::TestWithParam<HudCase> {};

const int kBarY0 = 26, kBarY1 = 42, kSlotY0 = 56, kSlotSize = 48, kGoldTop = 96;

Rect barWindow(const HudCase& c) {
    return c.left ? Rect{58, kBarY0, 174, kBarY1} : Rect{10, kBarY0, 126, kBarY1};
}

TEST_P(HudFrame, LeavesTheNameClearForEveryHero) {
    const HudCase& c = GetParam();
    Bitmap hud("resources/graphics/playerhud.png");
    Font font(16);
    ASSERT_NE(hud.bmp, nullptr);
    ASSERT_NE(font.font, nullptr);
    const int lineHeight = al_get_font_line_height(font.font);
    for (const char* name : {"Warrior", "Mage", "Rogue"}) {
        const int w = font.width(name);
        const Rect r = c.left ? Rect{56, 0, 56 + w, lineHeight} : Rect{128 - w, 0, 128, lineHeight};
        EXPECT_EQ(countAlpha(hud, r, c.atlasX, c.atlasY, 1, 255), 0) << name;
    }
}

TEST_P(HudFrame, LeavesGoldBarsAndSlotsClear) {
    const HudCase& c = GetParam();
    Bitmap hud("resources/graphics/playerhud.png");
    Font font(16);
    ASSERT_NE(hud.bmp, nullptr);
    ASSERT_NE(font.font, nullptr);
    const int goldCentre = c.left ? 25 : 159, w = font.width("999");
    const Rect gold{goldCentre - w / 2, kGoldTop, goldCentre - w / 2 + w,
                    kGoldTop + al_get_font_ascent(font.font)};
    EXPECT_EQ(countAlpha(hud, gold, c.atlasX, c.atlasY, 1, 255), 0) << "gold";
    EXPECT_EQ(countAlpha(hud, barWindow(c), c.atlasX, c.atlasY, 1, 255), 0) << "bars";
    for (int x : c.openSlots) {
        const Rect slot{x, kSlotY0, x + kSlotSize, kSlotY0 + kSlotSize};
        EXPECT_EQ(countAlpha(hud, slot, c.atlasX, c.atlasY, 1, 255), 0) << "slot at " << x;
    }
}

TEST_P(HudFrame, FramesEveryWindowWithAnOpaqueBorder) {
    const HudCase& c = GetParam();
    Bitmap hud("resources/graphics/playerhud.png");
    ASSERT_NE(hud.bmp, nullptr);
    std::vector<Rect> windows = {barWindow(c)};
    for (int x : c.openSlots) windows.push_back({x, kSlotY0, x + kSlotSize, kSlotY0 + kSlotSize});
    for (const Rect& w : windows) {
        const Rect above{w.x0, w.y0 - 1, w.x1, w.y0}, below{w.x0, w.y1, w.x1, w.y1 + 1};
        const Rect before{w.x0 - 1, w.y0, w.x0, w.y1}, after{w.x1, w.y0, w.x1 + 1, w.y1};
        for (const Rect& edge : {above, below, before, after})
            EXPECT_EQ(countAlpha(hud, edge, c.atlasX, c.atlasY, 255, 255), area(edge))
                << "window at " << w.x0 << "," << w.y0;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Atlas, HudFrame,
    testing::Values(HudCase{"LeftTwoSlots", 0, 0, true, {60, 124}},
                    HudCase{"LeftOneSlot", 0, 120, true, {60}},
                    HudCase{"RightTwoSlots", 184, 0, false, {10, 74}},
                    HudCase{"RightOneSlot", 184, 120, false, {10}}),
    [](const testing::TestParamInfo<HudCase>& info) { return std::string(info.param.name); });

// A Warrior or Mage sees one slot: the other one is walled up, not an empty hole.
TEST(HudFrame, OneSlotFramesWallUpTheMissingSlot) {
    Bitmap hud("resources/graphics/playerhud.png");
    ASSERT_NE(hud.bmp, nullptr);
    struct Missing {
        int atlasX, slotX;
    };
    for (const Missing& m : {Missing{0, 124}, Missing{184, 74}}) {
        const Rect slot{m.slotX, kSlotY0, m.slotX + kSlotSize, kSlotY0 + kSlotSize};
        EXPECT_EQ(countAlpha(hud, slot, m.atlasX, 120, 255, 255), area(slot)) << m.atlasX;
    }
}

TEST(DarknessOverlay, ClearInTheMiddleAndDeepeningTowardEveryCorner) {
    Bitmap b("resources/graphics/darkness.png");
    ASSERT_NE(b.bmp, nullptr);
    // Where the heroes stand, the maze is not dimmed at all.
    EXPECT_EQ(countAlpha(b, {280, 160, 360, 200}, 0, 0, 1, 255), 0);
    const int corners[4][2] = {{0, 0}, {639, 0}, {0, 359}, {639, 359}};
    for (const auto& corner : corners) {
        EXPECT_GE(b.alpha(corner[0], corner[1]), 200) << corner[0] << "," << corner[1];
        EXPECT_LT(b.alpha(corner[0], corner[1]), 255) << "never quite black";
        // Darker at every step out from the centre along the diagonal.
        int previous = -1;
        for (int i = 0; i <= 16; ++i) {
            const int x = 320 + (corner[0] - 320) * i / 16, y = 180 + (corner[1] - 180) * i / 16;
            EXPECT_GE(b.alpha(x, y), previous) << x << "," << y;
            previous = b.alpha(x, y);
        }
    }
    for (int x = 0; x < 640; x += 37)
        for (int y = 0; y < 360; y += 29) EXPECT_TRUE(b.dark(x, y) || b.alpha(x, y) < 255) << x << "," << y;
}

// The overlay is stretched twice over the screen: overlay pixel (x, y) covers screen (2x, 2y).
TEST(DarknessOverlay, LeavesAboutHalfTheScreenUntouched) {
    Bitmap b("resources/graphics/darkness.png");
    ASSERT_NE(b.bmp, nullptr);
    const Rect all{0, 0, 640, 360};
    const double clear = static_cast<double>(countAlpha(b, all, 0, 0, 0, 0)) / area(all);
    RecordProperty("ClearPercent", static_cast<int>(100 * clear));
    EXPECT_GE(clear, 0.42);
    EXPECT_LE(clear, 0.60);
}

// Monsters coming from above or below must show well before they reach the heroes.
TEST(DarknessOverlay, DimsTheMiddleOfEveryEdgeByLessThanTwoThirds) {
    Bitmap b("resources/graphics/darkness.png");
    ASSERT_NE(b.bmp, nullptr);
    const int edges[4][2] = {{320, 0}, {320, 359}, {0, 180}, {639, 180}};
    for (const auto& e : edges) EXPECT_LE(b.alpha(e[0], e[1]), 166) << e[0] << "," << e[1];
}

// The names and gold counts are white text over the maze: bright walls must not show through.
TEST(DarknessOverlay, KeepsTheMazeDarkUnderTheHudText) {
    Bitmap b("resources/graphics/darkness.png");
    ASSERT_NE(b.bmp, nullptr);
    const Rect text[] = {{38, 10, 102, 18}, {10, 58, 36, 66},     // hero 1: name, gold
                         {538, 10, 602, 18}, {604, 58, 630, 66}};  // hero 2
    for (const Rect& r : text) EXPECT_EQ(countAlpha(b, r, 0, 0, 0, 189), 0) << r.x0 << "," << r.y0;
}

// The title's blinking lines stand above the strip, clear of its credits.
TEST(CreditsStrip, TheTitlesLinesStandAboveIt) {
    const int stripTop = 674;
    struct Prompt {
        const char* text;
        int y;
        int size;
    };
    for (const Prompt& p : {Prompt{"Player 1 and Player 2", 606, 32}, Prompt{"press start together to begin", 646, 16},
                            Prompt{"Get ready to loot!", 620, 32}}) {
        Font font(p.size);
        ASSERT_NE(font.font, nullptr);
        EXPECT_LE(p.y + al_get_font_line_height(font.font), stripTop) << p.text;
        EXPECT_LE(font.width(p.text), 1280 - 2 * 180) << p.text << ": clear of the credits at both ends";
    }
}

// Every character the game writes: its texts, digits, the initials' letters.
std::string gameCharacters() {
    std::string s = "GAME OVER High scores Congratulations, you got a high score! "
                    "Get more gold to beat the high score! Get ready to loot! Player 1 and Player 2 "
                    "press start together to begin Warrior Mage Rogue 0123456789 TIME UP hurts now hurts "
                    "no scores yet How it ended Keys letter next back leave or Escape Enter Left Right "
                    "A replayed game: the table stays as it is. your gold the replay's gold";
    for (char c = 'A'; c <= 'Z'; ++c) s += c;
    return s;
}

class GameFont : public testing::TestWithParam<int> {};

TEST_P(GameFont, HoldsAGlyphForEveryCharacterTheGameWrites) {
    Font font(GetParam());
    ASSERT_NE(font.font, nullptr);
    const int count = al_get_font_ranges(font.font, 0, nullptr);
    std::vector<int> ranges(2 * count);
    al_get_font_ranges(font.font, count, ranges.data());
    for (char c : gameCharacters()) {
        bool held = false;
        for (int i = 0; i < count; ++i) held = held || (c >= ranges[2 * i] && c <= ranges[2 * i + 1]);
        EXPECT_TRUE(held) << "'" << c << "'";
        if (c != ' ') {
            EXPECT_GT(al_get_glyph_width(font.font, c), 0) << "'" << c << "'";
        }
    }
}

// The screens place text by its top: the capitals must start on the draw y.
TEST_P(GameFont, CapitalsStartAtTheDrawY) {
    const int size = GetParam();
    Font font(size);
    ASSERT_NE(font.font, nullptr);
    ALLEGRO_BITMAP* target = al_create_bitmap(200, 120);
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    al_set_target_bitmap(target);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    const int drawY = 20;
    al_draw_text(font.font, al_map_rgb(255, 255, 255), 10, drawY, 0, "E");
    int top = -1, lastRow = -1, blurred = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            unsigned char r, g, b;
            al_unmap_rgb(al_get_pixel(target, x, y), &r, &g, &b);
            if (r > 0 && top < 0) top = y;
            if (r > 127) lastRow = y;
            if (r > 0 && r < 255) ++blurred;
        }
    al_set_target_bitmap(old);
    al_destroy_bitmap(target);
    EXPECT_EQ(top, drawY);
    // Seven font pixels tall, whatever the size.
    EXPECT_NEAR(lastRow - top + 1, size * 7 / 8, 1);
    // At whole multiples of the font's pixel, every pixel is fully lit or dark.
    if (size % 8 == 0) {
        EXPECT_EQ(blurred, 0);
    }
}

// Draws the text white on black at (10, 20) and returns the canvas's rows of lit (>127) flags;
// counts the pixels that are neither black nor white.
std::vector<std::vector<bool>> inked(const Font& font, const char* text, int& grey) {
    const int w = font.width(text) + 20, h = 120;
    ALLEGRO_BITMAP* target = al_create_bitmap(w, h);
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    al_set_target_bitmap(target);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_draw_text(font.font, al_map_rgb(255, 255, 255), 10, 20, 0, text);
    std::vector<std::vector<bool>> lit(h, std::vector<bool>(w, false));
    grey = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char r, g, b;
            al_unmap_rgb(al_get_pixel(target, x, y), &r, &g, &b);
            lit[y][x] = r > 127;
            if (r > 0 && r < 255) ++grey;
        }
    al_set_target_bitmap(old);
    al_destroy_bitmap(target);
    return lit;
}

// The clock and "GAME OVER" are the biggest text: every stem the same width, no grey fringe.
TEST_P(GameFont, StemsAreEvenAndEdgesCrisp) {
    const int size = GetParam();
    Font font(size);
    ASSERT_NE(font.font, nullptr);
    int grey = 0;
    // Rows 1, 2, 4 and 5 of these capitals cross nothing but upright stems.
    const auto lit = inked(font, "HIUH", grey);
    EXPECT_EQ(grey, 0);
    std::vector<int> stems;
    for (int row : {1, 2, 4, 5}) {
        const auto& line = lit[20 + (2 * row + 1) * size / 16];
        for (size_t x = 0; x < line.size(); ++x)
            if (line[x] && (x == 0 || !line[x - 1])) {
                size_t end = x;
                while (end < line.size() && line[end]) ++end;
                stems.push_back(static_cast<int>(end - x));
            }
    }
    ASSERT_EQ(stems.size(), 4u * 7u);
    for (int w : stems) EXPECT_EQ(w, stems[0]);
    EXPECT_NEAR(stems[0], size / 4, 1);
}

// Narrow letters fill their fixed-width cells: "Warrior" must not read "Warr i or".
TEST_P(GameFont, LettersOfAWordStandCloseTogether) {
    const int size = GetParam();
    Font font(size);
    ASSERT_NE(font.font, nullptr);
    for (const char* word : {"Warrior", "Mage", "Rogue", "Player", "Congratulations", "High", "scores",
                             "together", "begin", "ready", "loot", "gold", "beat", "the", "got"}) {
        int grey = 0;
        const auto lit = inked(font, word, grey);
        std::vector<bool> column(lit[0].size(), false);
        for (const auto& line : lit)
            for (size_t x = 0; x < line.size(); ++x) column[x] = column[x] || line[x];
        int first = -1, last = -1, widest = 0, gap = 0;
        for (size_t x = 0; x < column.size(); ++x) {
            if (!column[x]) {
                ++gap;
                continue;
            }
            if (first < 0) first = static_cast<int>(x);
            if (last >= 0) widest = std::max(widest, gap);
            last = static_cast<int>(x);
            gap = 0;
        }
        // Two neighbours' side bearings make a gap of up to three font pixels; a fourth is a hole.
        EXPECT_LE(widest, 3 * size / 8 + 1) << word << " at " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameFont, testing::Values(16, 24, 32, 50));

}  // namespace
