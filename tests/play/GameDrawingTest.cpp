#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "PlayDoubles.h"
#include "items/Gold.h"
#include "monsters/Goblin.h"
#include "monsters/Monster.h"
#include "play/Hud.h"
#include "support/Canvas.h"

namespace {

using namespace play_test;
using Rgba = Canvas::Rgba;

const Rgba kRed{255, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};
const Rgba kMagenta{255, 0, 255, 255};
// A row inside the health bars, so reading along it measures their lengths.
constexpr int kBarY = 54;

// The game's HUD over two test heroes and nothing else.
struct HudScreen {
    Hud hud;
    TestHero* hero1;
    TestHero* hero2;
    // The same two heroes in the array form drawHeroes takes; the objects belong to hero1 and
    // hero2.
    Player* players[2];

    HudScreen(int slots1 = 1, int slots2 = 1) {
        hero1 = new TestHero("Warrior", slots1);
        hero2 = new TestHero("Rogue", slots2);
        players[0] = hero1;
        players[1] = hero2;
    }
    ~HudScreen() {
        delete hero1;
        delete hero2;
    }
    // A copy would delete the same two heroes a second time.
    HudScreen(const HudScreen&) = delete;
    HudScreen& operator=(const HudScreen&) = delete;
};

// One state of health given to both heroes, with the bar lengths it must produce. A full bar is
// 116 pixels and fractions are cut: 50 of 100 gives 58 red pixels, and a shown health of 80 gives
// 92.8, so white ends at 92. Both lengths count from the bar's start, so only 92 - 58 = 34 white
// pixels are visible.
struct BarCase {
    int health;
    double shownHealth;
    int maxHealth;
    int red;    // pixels of current health
    int white;  // where the trailing bar ends
};

// The bar's own colours: the red of health left, its empty trough.
const Rgba kBarRed{204, 44, 50, 255};
const Rgba kTrough{52, 20, 30, 255};

TEST(GameDrawing, HealthBarsTrailInWhiteAndMirrorOnTheRight) {
    const BarCase cases[] = {
        {50, 80.0, 100, 58, 92},    // the trailing bar of a recent blow
        {120, 120.0, 120, 116, 116},
        {0, 30.0, 100, 0, 34},      // a dead hero's red bar is empty
        {80, 80.0, 80, 116, 116},
        {33, 33.0, 100, 38, 38},    // 38.28 truncated
        {34, 35.0, 100, 38, 40},    // 39.44 and 40.6: whole art pixels of two
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + "/" + std::to_string(c.maxHealth));
        HudScreen hud;
        for (TestHero* hero : {hud.hero1, hud.hero2}) {
            hero->health = c.health;
            hero->shownHealth = c.shownHealth;
            hero->maxHealth = c.maxHealth;
        }
        Canvas canvas;
        hud.hud.drawHeroes(hud.players);

        // Hero 1 grows rightward from 78, over its trough to 194.
        EXPECT_EQ(canvas.at(77, kBarY), kBlack);
        for (int x = 78; x < 78 + c.red; ++x) ASSERT_EQ(canvas.at(x, kBarY), kBarRed) << x;
        for (int x = 78 + c.red; x < 78 + c.white; ++x) ASSERT_EQ(canvas.at(x, kBarY), kWhite) << x;
        for (int x = 78 + c.white; x < 194; ++x) ASSERT_EQ(canvas.at(x, kBarY), kTrough) << x;
        EXPECT_EQ(canvas.at(194, kBarY), kBlack);
        // Hero 2 grows leftward from 1202.
        EXPECT_EQ(canvas.at(1202, kBarY), kBlack);
        for (int x = 1201; x >= 1202 - c.red; --x) ASSERT_EQ(canvas.at(x, kBarY), kBarRed) << x;
        for (int x = 1201 - c.red; x >= 1202 - c.white; --x) ASSERT_EQ(canvas.at(x, kBarY), kWhite) << x;
        for (int x = 1201 - c.white; x >= 1086; --x) ASSERT_EQ(canvas.at(x, kBarY), kTrough) << x;
        EXPECT_EQ(canvas.at(1085, kBarY), kBlack);
        // Lit along its top and shaded along its bottom, as the frame's metal.
        if (c.red > 0) {
            const Rgba top = canvas.at(78, 46), bottom = canvas.at(78, 61);
            EXPECT_GT(top.r + top.g + top.b, kBarRed.r + kBarRed.g + kBarRed.b);
            EXPECT_LT(bottom.r + bottom.g + bottom.b, kBarRed.r + kBarRed.g + kBarRed.b);
        }
        // 16 pixels high: rows 46 to 61.
        if (c.white > 0) {
            EXPECT_FALSE(canvas.isBlack(78 + c.white - 1, 46));
            EXPECT_FALSE(canvas.isBlack(78 + c.white - 1, 61));
            EXPECT_EQ(canvas.at(78 + c.white - 1, 45), kBlack);
            EXPECT_EQ(canvas.at(78 + c.white - 1, 62), kBlack);
        }
    }
}

// A 368 x 240 atlas, one colour per frame.
ALLEGRO_BITMAP* quadrantAtlas() {
    ALLEGRO_BITMAP* atlas = Canvas::solid(368, 240, al_map_rgb(0, 0, 0));
    // The caller's target is put back at the end, so making the atlas does not redirect later
    // drawing.
    ALLEGRO_BITMAP* previous = al_get_target_bitmap();
    al_set_target_bitmap(atlas);
    al_draw_filled_rectangle(0, 0, 184, 120, al_map_rgb(200, 0, 0));
    al_draw_filled_rectangle(184, 0, 368, 120, al_map_rgb(0, 200, 0));
    al_draw_filled_rectangle(0, 120, 184, 240, al_map_rgb(0, 0, 200));
    al_draw_filled_rectangle(184, 120, 368, 240, al_map_rgb(200, 200, 0));
    al_set_target_bitmap(previous);
    return atlas;
}

// The atlas colours by side and slot count: frames for two slots lie in the top row, frames for
// one slot in the bottom row.
const Rgba kLeftTwo{200, 0, 0, 255};
const Rgba kRightTwo{0, 200, 0, 255};
const Rgba kLeftOne{0, 0, 200, 255};
const Rgba kRightOne{200, 200, 0, 255};

TEST(GameDrawing, EachHeroGetsTheFrameOfItsSideAndSlotCount) {
    struct Case {
        int slots1, slots2;
        Rgba frame1, frame2;
    };
    // The mixed counts catch a frame chosen by the other hero's slots; the equal ones catch a
    // frame chosen by the wrong side.
    const Case cases[] = {
        {2, 1, kLeftTwo, kRightOne},
        {1, 2, kLeftOne, kRightTwo},
        {1, 1, kLeftOne, kRightOne},
        {2, 2, kLeftTwo, kRightTwo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots1) + " and " + std::to_string(c.slots2) + " slots");
        HudScreen hud(c.slots1, c.slots2);
        hud.hud.frames = quadrantAtlas();
        Canvas canvas;
        hud.hud.drawHeroes(hud.players);

        // Hero 1's frame covers (20, 20) to (203, 139), over its bar.
        EXPECT_EQ(canvas.at(150, 100), c.frame1);
        EXPECT_EQ(canvas.at(100, kBarY), c.frame1);
        // The last pixel of a 184 x 120 frame placed at (20, 20): 20 + 184 - 1 = 203 and 20 + 120
        // - 1 = 139. The checks after it lie one pixel outside.
        EXPECT_EQ(canvas.at(203, 139), c.frame1);
        EXPECT_EQ(canvas.at(19, 100), kBlack);
        EXPECT_EQ(canvas.at(204, 100), kBlack);
        EXPECT_EQ(canvas.at(100, 140), kBlack);
        EXPECT_EQ(canvas.at(100, 19), kBlack);
        // Hero 2's covers (1076, 20) to (1259, 139).
        EXPECT_EQ(canvas.at(1076, 100), c.frame2);
        EXPECT_EQ(canvas.at(1150, kBarY), c.frame2);
        // The right frame keeps the same margin of 20 on a screen 1280 wide: 1280 - 20 - 184 =
        // 1076 is its first column and 1259 its last.
        EXPECT_EQ(canvas.at(1259, 139), c.frame2);
        EXPECT_EQ(canvas.at(1075, 100), kBlack);
        EXPECT_EQ(canvas.at(1260, 100), kBlack);
        EXPECT_EQ(canvas.at(1150, 140), kBlack);
    }
}

TEST(GameDrawing, PortraitsSitOverTheFramesInTheTopCorners) {
    HudScreen hud;
    hud.hud.frames = quadrantAtlas();
    Canvas canvas;
    hud.hud.drawHeroes(hud.players);

    ASSERT_EQ(hud.hero1->portraits.size(), 1u);
    // TestHero records where its portrait was asked for, so both the number of calls and the
    // position can be checked.
    EXPECT_EQ(hud.hero1->portraits[0], std::make_pair(20, 20));
    ASSERT_EQ(hud.hero2->portraits.size(), 1u);
    EXPECT_EQ(hud.hero2->portraits[0], std::make_pair(1212, 20));
    // Both points also lie within the frames' areas, so magenta here means that the portraits were
    // drawn after the frames.
    EXPECT_EQ(canvas.at(21, 21), kMagenta);
    EXPECT_EQ(canvas.at(1258, 67), kMagenta);
}

// A strip of ten 48 x 48 icon cells, cell k coloured (20 k, 100, 200).
ALLEGRO_BITMAP* iconStrip() {
    ALLEGRO_BITMAP* strip = Canvas::solid(480, 48, al_map_rgb(0, 0, 0));
    ALLEGRO_BITMAP* previous = al_get_target_bitmap();
    al_set_target_bitmap(strip);
    // Cell 3, for example, covers x 144 to 191 and is coloured (60, 100, 200). Red alone tells the
    // cells apart.
    for (int k = 0; k < 10; ++k) al_draw_filled_rectangle(48 * k, 0, 48 * k + 48, 48, al_map_rgb(20 * k, 100, 200));
    al_set_target_bitmap(previous);
    return strip;
}

const Rgba kSlotBacking{28, 24, 38, 255};

// An item's kind is also its cell in the strip, so this holds for kinds 0 to 9.
Rgba iconColour(int kind) { return Rgba{20 * kind, 100, 200, 255}; }

TEST(GameDrawing, CarriedItemsShowInTheirSlotsOnly) {
    // Unequal slot counts: hero 1 can show two items and hero 2 only one.
    HudScreen hud(2, 1);
    TestItem* boots = new TestItem(Item::kBoots);
    TestItem* life = new TestItem(Item::kPotionLife);
    TestItem* beyond = new TestItem(Item::kPotionSlow);
    TestItem* slow = new TestItem(Item::kPotionHaste);
    hud.hero1->slotItem[0] = boots;
    hud.hero1->slotItem[1] = life;
    hud.hero2->slotItem[0] = slow;
    // Past a one-slot hero's slot count: never shown.
    hud.hero2->slotItem[1] = beyond;
    // The icon sheet is shared by all items, so the loaded one is kept aside and put back once the
    // drawing is done.
    ALLEGRO_BITMAP* loaded = Item::items;
    Item::items = iconStrip();
    Canvas canvas;
    hud.hud.drawHeroes(hud.players);
    // The strip can go now: the checks read the canvas, which already holds the drawn pixels.
    al_destroy_bitmap(Item::items);
    Item::items = loaded;

    // Opposite corners of a 48 x 48 icon: 80 + 47 = 127 and 76 + 47 = 123. The second slot starts
    // 64 pixels further right, at 144.
    EXPECT_EQ(canvas.at(80, 76), iconColour(Item::kBoots));
    EXPECT_EQ(canvas.at(127, 123), iconColour(Item::kBoots));
    EXPECT_EQ(canvas.at(144, 76), iconColour(Item::kPotionLife));
    EXPECT_EQ(canvas.at(191, 123), iconColour(Item::kPotionLife));
    // One pixel left of the first slot, and below it one pixel above.
    EXPECT_EQ(canvas.at(79, 76), kBlack);
    EXPECT_EQ(canvas.at(80, 75), kBlack);
    EXPECT_EQ(canvas.at(1086, 76), iconColour(Item::kPotionHaste));
    EXPECT_EQ(canvas.at(1133, 123), iconColour(Item::kPotionHaste));
    // A slot the hero does not have gets no backing either.
    EXPECT_EQ(canvas.at(1160, 100), kBlack);

    // An empty slot shows its dark backing, edge to edge, and no icon.
    hud.hero1->slotItem[1] = nullptr;
    // The slot was emptied first, so the next drawing cannot reach the deleted item.
    delete life;
    Item::items = iconStrip();
    // A new canvas, because the first one still shows the icon in this slot.
    Canvas again;
    hud.hud.drawHeroes(hud.players);
    al_destroy_bitmap(Item::items);
    Item::items = loaded;
    // The two opposite corners of the second slot and a point within it.
    for (const auto& p : {std::pair{144, 76}, std::pair{160, 100}, std::pair{191, 123}})
        EXPECT_EQ(again.at(p.first, p.second), kSlotBacking) << p.first << "," << p.second;
    // The first column and the first row past the slot: 144 + 48 = 192 and 76 + 48 = 124.
    EXPECT_EQ(again.at(192, 100), kBlack);
    EXPECT_EQ(again.at(160, 124), kBlack);
}

// Text is compared with the same text drawn by itself in the same font.
bool sameRegion(const Canvas& a, const Canvas& b, int x1, int y1, int x2, int y2) {
    // x2 and y2 are exclusive, so a region of no width or height counts as equal.
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (!(a.at(x, y) == b.at(x, y))) return false;
    return true;
}

// Two blank regions would compare as equal, so the text tests use this to show that something was
// drawn at all. The far bounds are exclusive here too.
bool anyLit(const Canvas& c, int x1, int y1, int x2, int y2) {
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (!c.isBlack(x, y)) return true;
    return false;
}

TEST(GameDrawing, TheClockShowsWholeSecondsCentredAtTheTop) {
    struct Case {
        double timeLeft;
        const char* shown;
        bool red;
    };
    // Red from six seconds left, as the clock's last ticks sound.
    const Case cases[] = {{90.0, "90", false}, {59.999, "59", false}, {6.0, "6", false},
                          {5.99, "5", true},   {0.4, "0", true},      {0.0, "0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Hud hud;
        hud.clockFont = al_create_builtin_font();
        ASSERT_NE(hud.clockFont, nullptr);
        Canvas expected;
        Hud::drawPlate(584, 14, 696, 74);
        al_draw_text(hud.clockFont, c.red ? al_map_rgb(255, 96, 80) : al_map_rgb(255, 255, 255), 640, 20,
                     ALLEGRO_ALIGN_CENTRE, c.shown);
        Canvas canvas;
        hud.drawClock(c.timeLeft, 1280);
        EXPECT_TRUE(anyLit(canvas, 600, 20, 680, 40));
        EXPECT_TRUE(sameRegion(canvas, expected, 560, 0, 720, 80));
    }
}

// A network game held at the window's edge says so in yellow, centred under the clock.
TEST(GameDrawing, TheWaitingMarkIsYellowAndCentredUnderTheClock) {
    Hud hud;
    hud.hudFont = al_create_builtin_font();
    ASSERT_NE(hud.hudFont, nullptr);
    Canvas expected;
    Hud::drawPlate(474, 76, 806, 100);
    al_draw_text(hud.hudFont, al_map_rgb(255, 255, 0), 640, 78, ALLEGRO_ALIGN_CENTRE, "waiting for partner");
    Canvas canvas;
    hud.drawWaiting(1280);
    EXPECT_TRUE(anyLit(canvas, 600, 78, 680, 90));
    EXPECT_TRUE(sameRegion(canvas, expected, 400, 60, 880, 110));
    // Under the clock's numbers, which stay clear.
    EXPECT_FALSE(anyLit(canvas, 560, 0, 720, 70));
}

// A watcher's mark stands in white on its plate at the bottom's middle, clear of both
// heroes' frames and the clock.
TEST(GameDrawing, TheWatchersMarkIsWhiteAtTheBottomClearOfTheHud) {
    Hud hud;
    hud.hudFont = al_create_builtin_font();
    ASSERT_NE(hud.hudFont, nullptr);
    Canvas expected;
    Hud::drawPlate(552, 678, 728, 706);
    al_draw_text(hud.hudFont, al_map_rgb(255, 255, 255), 640, 684, ALLEGRO_ALIGN_CENTRE, "WATCHING");
    Canvas canvas;
    hud.drawMark("WATCHING", 1280, 720);
    EXPECT_TRUE(anyLit(canvas, 600, 684, 680, 694));
    EXPECT_TRUE(sameRegion(canvas, expected, 500, 660, 780, 720));
    EXPECT_FALSE(Hud::covers(552, 678, 728, 706));
    EXPECT_FALSE(anyLit(canvas, 0, 0, 1280, 600));
}

// WCAG's relative luminance of a colour, channels 0..255.
double luminance(const Rgba& c) {
    const auto linear = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const Rgba& a, const Rgba& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Over the whitest maze there can be, the clock (white, then red), the waiting mark
// (yellow) and "TIME UP" (red) stand on plates that give them 4.5 to 1.
TEST(GameDrawing, TheClockTheWaitingMarkAndTimeUpReadOverAnything) {
    Hud hud;
    Canvas canvas;
    al_clear_to_color(al_map_rgb(255, 255, 255));
    hud.drawClock(50.0, 1280);
    hud.drawWaiting(1280);
    hud.drawTimeUp(1280, 720);
    const Rgba white{255, 255, 255, 255}, red{255, 96, 80, 255}, yellow{255, 255, 0, 255};
    struct Case {
        const char* what;
        int x, y;  // inside the plate, off its text
        Rgba text;
    };
    const Case cases[] = {
        {"clock", 588, 71, white}, {"last seconds", 588, 71, red}, {"waiting", 478, 97, yellow},
        {"time up", 444, 376, red},
    };
    for (const Case& c : cases) {
        const double ratio = contrast(canvas.at(c.x, c.y), c.text);
        RecordProperty(std::string(c.what) + " contrast x100", static_cast<int>(100 * ratio));
        EXPECT_GE(ratio, 4.5) << c.what;
    }
    // The plate's rim is crisp: one colour along its straight run, no soft fall-off outside.
    EXPECT_EQ(canvas.at(600, 14), canvas.at(680, 14));
    EXPECT_EQ(canvas.at(600, 13), white);
    EXPECT_EQ(canvas.at(583, 40), white);
}

TEST(GameDrawing, GoldIsCentredUnderEachFrameAndNamesFaceInward) {
    HudScreen hud;
    hud.hero1->gold = 7;
    hud.hero2->gold = 123;
    hud.hud.hudFont = al_create_builtin_font();
    ASSERT_NE(hud.hud.hudFont, nullptr);
    ALLEGRO_FONT* font = hud.hud.hudFont;
    const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);

    // This canvas holds the text alone, so the regions compared later have to keep clear of bars,
    // portraits and slots.
    Canvas expected;
    al_draw_text(font, white, 45, 116, ALLEGRO_ALIGN_CENTRE, "7");
    // Mirrored positions on a screen 1280 wide: 1280 - 45 = 1235 for the gold and 1280 - 76 = 1204
    // for the names.
    al_draw_text(font, white, 1235, 116, ALLEGRO_ALIGN_CENTRE, "123");
    al_draw_text(font, white, 76, 20, ALLEGRO_ALIGN_LEFT, "Warrior");
    // Right alignment makes the name end at 1204 and grow towards the middle of the screen.
    al_draw_text(font, white, 1204, 20, ALLEGRO_ALIGN_RIGHT, "Rogue");
    Canvas canvas;
    hud.hud.drawHeroes(hud.players);

    EXPECT_TRUE(anyLit(canvas, 30, 112, 60, 130));
    // Left of and below the first slot, whose backing is no part of the text.
    EXPECT_TRUE(sameRegion(canvas, expected, 0, 100, 78, 140));
    // The slots end at row 123, so from row 124 down the region may run under them as far as x
    // 200.
    EXPECT_TRUE(sameRegion(canvas, expected, 0, 124, 200, 140));
    EXPECT_TRUE(sameRegion(canvas, expected, 1150, 100, 1280, 140));
    // Names, from the portraits' edge to the players' badges beside them (8 pixels a letter here).
    EXPECT_TRUE(sameRegion(canvas, expected, 70, 16, 76 + 7 * 8 + 2, 44));
    // Five letters of 8 pixels give a left bound of 1204 - 40 - 2 = 1162. On the other side seven
    // letters give a right bound of 76 + 56 + 2 = 134.
    EXPECT_TRUE(sameRegion(canvas, expected, 1204 - 5 * 8 - 2, 16, 1210, 44));
}

// Under each frame the HUD says whom the hero can hurt: the icon the monsters it hurts
// wear. Gear that makes it another class changes the icon and says "now" in yellow.
TEST(GameDrawing, UnderEachFrameTheHudSaysWhomTheHeroCanHurt) {
    struct Case {
        const char* what;
        int classId;
        bool now;
    };
    const Case cases[] = {{"as made", Player::kRogue, false}, {"made a Mage by gear", Player::kMage, true}};
    ALLEGRO_BITMAP* loaded = Monster::weaknessImg;
    // One 16 x 16 cell per class, each its own colour.
    Monster::weaknessImg = Canvas::solid(48, 16, al_map_rgb(0, 0, 0));
    ALLEGRO_BITMAP* previous = al_get_target_bitmap();
    al_set_target_bitmap(Monster::weaknessImg);
    for (int k = 0; k < 3; ++k) al_draw_filled_rectangle(16 * k, 0, 16 * k + 16, 16, al_map_rgb(60 + 60 * k, 0, 250));
    al_set_target_bitmap(previous);
    for (const Case& c : cases) {
        HudScreen hud;
        hud.hero1->classId = hud.hero1->startClass = Player::kWarrior;
        hud.hero2->classId = c.classId;
        hud.hud.hudFont = al_create_builtin_font();
        ASSERT_NE(hud.hud.hudFont, nullptr);
        Canvas canvas;
        hud.hud.drawHeroes(hud.players);
        // Hero 2's line ends at its frame's right edge with the icon (8 pixels a letter here).
        EXPECT_EQ(canvas.at(1255 - 8, 150), (Rgba{60 + 60 * c.classId, 0, 250, 255})) << c.what;
        EXPECT_EQ(canvas.at(24 + 5 * 8 + 4 + 8, 150), (Rgba{60, 0, 250, 255})) << c.what << ": hero 1's";
        bool yellow = false;
        for (int y = 144; y < 152; ++y)
            for (int x = 1100; x < 1236; ++x) {
                const Rgba p = canvas.at(x, y);
                yellow = yellow || (p.r == 255 && p.g == 255 && p.b == 0);
            }
        EXPECT_EQ(yellow, c.now) << c.what;
        al_destroy_font(hud.hud.hudFont);
    }
    al_destroy_bitmap(Monster::weaknessImg);
    Monster::weaknessImg = loaded;
}

// PlayTest supplies the game and the engine; the class of its own gives these tests their suite
// name.
class GameDrawingPlay : public PlayTest {};

// The darkness's top-left quarter is stretched over the whole screen, over the world.
TEST_F(GameDrawingPlay, TheDarknessQuarterCoversTheWholeScreenOverTheWorld) {
    smallGame(new TestHero(), new TestHero("Mage"));
    Dummy* lit = new Dummy();
    lit->drawn = true;
    lit->x1 = 0;
    lit->y1 = 150;
    lit->x2 = 1280;
    lit->y2 = 720;
    match().entities.push_back(lit);

    ALLEGRO_BITMAP* darkness = Canvas::solid(1280, 720, al_map_rgb(0, 200, 0));
    ALLEGRO_BITMAP* previous = al_get_target_bitmap();
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_BLENDER);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_set_target_bitmap(darkness);
    al_draw_filled_rectangle(0, 0, 640, 360, al_map_rgba(0, 0, 0, 128));
    al_set_target_bitmap(previous);
    al_restore_state(&state);
    // Straight alpha: the quarter's pixels are black at half opacity.
    game.view.hud.darkness = darkness;

    Canvas canvas;
    game.render(engine, 0.0);
    for (const auto& p : {std::make_pair(5, 715), std::make_pair(640, 400), std::make_pair(1275, 160),
                          std::make_pair(1275, 715)}) {
        const Rgba c = canvas.at(p.first, p.second);
        EXPECT_NEAR(c.r, 127, 2) << p.first << "," << p.second;
        EXPECT_EQ(c.g, c.r);
        EXPECT_EQ(c.b, c.r);
    }
}

TEST_F(GameDrawingPlay, LaterEntitiesAreDrawnOverEarlierOnes) {
    smallGame(new TestHero(), new TestHero("Mage"));
    Dummy* first = new Dummy();
    Dummy* last = new Dummy("attack", Entity::kAttack);
    for (Dummy* d : {first, last}) {
        d->drawn = true;
        d->x1 = 600;
        d->y1 = 300;
        d->x2 = 700;
        d->y2 = 400;
        match().entities.push_back(d);
    }
    first->colour = al_map_rgb(0, 0, 255);
    last->colour = al_map_rgb(0, 255, 0);
    Canvas canvas;
    game.render(engine, 0.0);
    EXPECT_EQ(canvas.at(650, 350), (Rgba{0, 255, 0, 255}));
}

// Whatever shows even a few pixels inside the view is drawn, though its own position
// lies outside: a monster's edge, the weakness icon over a monster below the view,
// an item's edge, and heroes and attacks wherever their position is.
TEST_F(GameDrawingPlay, ThingsPartlyInsideTheViewAreStillDrawn) {
    const Rgba kSprite{200, 0, 0, 255};
    const Rgba kIcon{0, 0, 250, 255};
    const Rgba kItem{0, 200, 0, 255};
    const Rgba kDummy{250, 0, 250, 255};
    // The view spans world x 1360 .. 2640 and y 1640 .. 2360.
    const Vector2D centre(2000, 2000);
    struct Case {
        const char* name;
        int kind;  // a Goblin, a Gold piece, or a Dummy of this entity type
        Vector2D at;
        int x, y;  // a screen pixel it must colour
        Rgba colour;
    };
    constexpr int kGoblin = -1, kGold = -2;
    const Case cases[] = {
        {"monster over the left edge", kGoblin, Vector2D(1340, 2000), 2, 360, kSprite},
        {"monster over the top edge", kGoblin, Vector2D(2000, 1620), 640, 2, kSprite},
        {"weakness icon of a monster below the view", kGoblin, Vector2D(2000, 2400), 640, 717, kIcon},
        {"item over the right edge", kGold, Vector2D(2660, 2000), 1278, 360, kItem},
        {"item over the bottom edge", kGold, Vector2D(2000, 2380), 640, 719, kItem},
        {"attack whose own position is far away", Entity::kAttack, Vector2D(-5000, -5000), 650, 350, kDummy},
        {"hero whose own position is far away", Entity::kHero, Vector2D(9000, 9000), 650, 350, kDummy},
    };
    ALLEGRO_BITMAP* sheet = Canvas::solid(48, 96, al_map_rgb(kSprite.r, kSprite.g, kSprite.b));
    ALLEGRO_BITMAP* icons = Canvas::solid(48, 16, al_map_rgb(kIcon.r, kIcon.g, kIcon.b));
    ALLEGRO_BITMAP* items = Canvas::solid(480, 48, al_map_rgb(kItem.r, kItem.g, kItem.b));
    ALLEGRO_BITMAP* const lent[3] = {Goblin::goblin, Monster::weaknessImg, Item::items};
    Goblin::goblin = sheet;
    Monster::weaknessImg = icons;
    Item::items = items;
    smallGame(new TestHero(), new TestHero("Mage"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.camera.position = centre;
        Entity* entity;
        if (c.kind == kGoblin) {
            entity = new Goblin();
        } else if (c.kind == kGold) {
            entity = new Gold();
        } else {
            Dummy* dummy = new Dummy("drawn", c.kind);
            dummy->drawn = true;
            dummy->x1 = 600;
            dummy->y1 = 300;
            dummy->x2 = 700;
            dummy->y2 = 400;
            dummy->colour = al_map_rgb(kDummy.r, kDummy.g, kDummy.b);
            entity = dummy;
        }
        entity->position = c.at;
        match().entities.push_back(entity);
        Canvas canvas;
        game.render(engine, 0.0);
        EXPECT_EQ(canvas.at(c.x, c.y), c.colour);
        match().entities.pop_back();
        delete entity;
    }
    Goblin::goblin = lent[0];
    Monster::weaknessImg = lent[1];
    Item::items = lent[2];
    for (ALLEGRO_BITMAP* b : {sheet, icons, items}) al_destroy_bitmap(b);
}

// With the game's own font, loaded on the first frame: the clock and names show.
TEST_F(GameDrawingPlay, TheGameFontIsLoadedForTheClockAndTheHud) {
    // The path is relative, so the test is also skipped when run from a directory without the
    // resources.
    if (!al_filename_exists("resources/fonts/acttfpc/ATARCC__.ttf")) GTEST_SKIP() << "the game's font is missing";
    smallGame(new TestHero(), new TestHero("Mage"));
    Canvas canvas;
    game.render(engine, 0.0);
    // The test sets no font itself, so the render above must have loaded both.
    ASSERT_NE(game.view.hud.clockFont, nullptr);
    ASSERT_NE(game.view.hud.hudFont, nullptr);
    EXPECT_TRUE(anyLit(canvas, 590, 20, 690, 80));
    EXPECT_TRUE(anyLit(canvas, 76, 20, 200, 40));
    EXPECT_TRUE(anyLit(canvas, 1100, 20, 1204, 40));
}

}  // namespace
