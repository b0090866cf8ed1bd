/*
 * Renders goblins with small bitmaps painted in memory and reads single pixels back to check
 * placement, hit overlay, weakness icons, mirroring and choice of frame. Synthetic sheets are lent
 * to the class-wide image slots, a Canvas is created before each render, and the camera is centred
 * on the monster so screen positions can be worked out by hand. Flat, distinct colours let one
 * pixel tell which part of a sheet was drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "monsters/Goblin.h"
#include "monsters/Zombie.h"
#include "support/Canvas.h"
#include "world/Camera.h"

namespace {

// Frame and overlay each use a single channel, red or green, so a blend of the two can be read as
// separate amounts.
ALLEGRO_COLOR frameColour() { return al_map_rgb(200, 0, 0); }
ALLEGRO_COLOR overlayColour() { return al_map_rgb(0, 200, 0); }
// The Warrior's, the Mage's and the Rogue's icon.
ALLEGRO_COLOR iconColour(int classId) {
    const ALLEGRO_COLOR icons[3] = {al_map_rgb(0, 0, 250), al_map_rgb(250, 250, 0), al_map_rgb(250, 250, 250)};
    return icons[classId];
}

// Paints `color` over part of `bitmap`.
void paint(ALLEGRO_BITMAP* bitmap, int x, int y, int w, int h, ALLEGRO_COLOR color) {
    ALLEGRO_BITMAP* previous = al_get_target_bitmap();
    al_set_target_bitmap(bitmap);
    // Clearing honours the clipping rectangle, so only this area changes. It also overwrites
    // pixels without blending, unlike drawing a filled shape.
    al_set_clipping_rectangle(x, y, w, h);
    al_clear_to_color(color);
    // Allegro keeps the clipping rectangle with each bitmap, so it must be reset while this bitmap
    // is still the target.
    al_reset_clipping_rectangle();
    al_set_target_bitmap(previous);
}

// Lends a synthetic bitmap to a class-wide slot for one test, then destroys it
// and gives the slot back what it held.
class Lent {
public:
    // The old pointer is saved in the initialiser list, before the body overwrites the slot. The
    // object takes ownership of the new bitmap.
    Lent(ALLEGRO_BITMAP*& slot, ALLEGRO_BITMAP* bitmap) : slot(slot), previous(slot), bitmap(bitmap) { slot = bitmap; }
    ~Lent() {
        // The slot is restored before the bitmap is destroyed, so it never points at freed memory.
        // Nested loans of one slot unwind correctly because scopes end in reverse order.
        slot = previous;
        al_destroy_bitmap(bitmap);
    }
    // A copy would destroy the same bitmap twice.
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

private:
    ALLEGRO_BITMAP*& slot;
    ALLEGRO_BITMAP* previous;
    ALLEGRO_BITMAP* bitmap;
};

// The upper 48 rows hold the normal frame and the lower 48 rows the hit overlay for it.
ALLEGRO_BITMAP* goblinSheet() {
    ALLEGRO_BITMAP* sheet = Canvas::solid(48, 96, frameColour());
    paint(sheet, 0, 48, 48, 48, overlayColour());
    return sheet;
}

// Three 16-pixel icons side by side; icon n starts at column 16 * n.
ALLEGRO_BITMAP* weaknessStrip() {
    ALLEGRO_BITMAP* strip = Canvas::solid(48, 16, iconColour(0));
    paint(strip, 16, 0, 16, 16, iconColour(1));
    paint(strip, 32, 0, 16, 16, iconColour(2));
    return strip;
}

Canvas::Rgba rgba(ALLEGRO_COLOR c) {
    unsigned char r, g, b, a;
    al_unmap_rgba(c, &r, &g, &b, &a);
    return Canvas::Rgba{r, g, b, a};
}

// The monster's centre lands on screen point (640, 360).
const Vector2D kSpot(1000, 1000);

// Lends both images afresh for each test and returns the slots afterwards, so no test sees
// another's bitmaps.
class MonsterDrawing : public testing::Test {
protected:
    MonsterDrawing() : sheet(Goblin::goblin, goblinSheet()), icons(Monster::weaknessImg, weaknessStrip()) {}
    const Camera camera{kSpot};
    Lent sheet;
    Lent icons;
};

// A 48-pixel frame around (640, 360) covers columns 616 to 663 and rows 336 to 383. The probes are
// its corners and centre, plus the pixels just outside each edge.
TEST_F(MonsterDrawing, FrameIsCentredOnThePosition) {
    Canvas canvas;
    Goblin g;
    g.position = kSpot;
    g.render(camera);
    struct Case {
        int x, y;
        bool frame;
    } cases[] = {
        {616, 336, true},  {663, 336, true},  {616, 383, true}, {663, 383, true}, {640, 360, true},
        {615, 360, false}, {664, 360, false}, {640, 335, false}, {640, 384, false},
    };
    for (const Case& c : cases) {
        if (c.frame)
            EXPECT_EQ(canvas.at(c.x, c.y), rgba(frameColour())) << c.x << "," << c.y;
        else
            EXPECT_TRUE(canvas.isBlack(c.x, c.y)) << c.x << "," << c.y;
    }
}

// The overlay's opacity follows the timer, with 0.5 as full strength. At 0.25 the mix is half and
// half: red 200 and green 200 both come out at 100. A difference of 1 is allowed for rounding.
TEST_F(MonsterDrawing, HitOverlayFadesWithTheHurtTimer) {
    struct Case {
        double hurtTimer;
        int red, green;
    } cases[] = {
        {0.5, 0, 200},
        {0.25, 100, 100},
        {0.0, 200, 0},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        Goblin g;
        g.position = kSpot;
        g.hurtTimer = c.hurtTimer;
        g.render(camera);
        const Canvas::Rgba p = canvas.at(640, 360);
        EXPECT_LE(std::abs(p.r - c.red), 1) << c.hurtTimer;
        EXPECT_LE(std::abs(p.g - c.green), 1) << c.hurtTimer;
        EXPECT_EQ(p.b, 0) << c.hurtTimer;
    }
}

TEST_F(MonsterDrawing, WeaknessIconsStandAboveTheMonster) {
    // Icons span rows 312 to 327: from 48 above the centre, 16 high.
    struct Case {
        int weakness;
        // A single icon is 16 wide, 632 to 647; for kAnyHero the whole 48-pixel strip is shown,
        // 616 to 663.
        int left, right;  // first and last lit column
    } cases[] = {
        {0, 632, 647},
        {1, 632, 647},
        {2, 632, 647},
        {Monster::kAnyHero, 616, 663},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        Goblin g;
        g.position = kSpot;
        g.weakness = c.weakness;
        g.render(camera);
        // With the whole strip drawn, the leftmost icon is number 0, so that is the colour
        // expected at the left edge.
        const int shown = c.weakness == Monster::kAnyHero ? 0 : c.weakness;
        EXPECT_EQ(canvas.at(c.left, 312), rgba(iconColour(shown))) << c.weakness;
        EXPECT_EQ(canvas.at(c.left + 7, 327), rgba(iconColour(shown))) << c.weakness;
        EXPECT_TRUE(canvas.isBlack(c.left - 1, 320)) << c.weakness;
        EXPECT_TRUE(canvas.isBlack(c.right + 1, 320)) << c.weakness;
        EXPECT_TRUE(canvas.isBlack(640, 311)) << c.weakness;
        EXPECT_TRUE(canvas.isBlack(640, 328)) << c.weakness;
        if (c.weakness == Monster::kAnyHero) {
            // Column 640 is 24 pixels into the strip, inside icon 1 (16 to 31), and column 663 is
            // its last pixel, inside icon 2.
            EXPECT_EQ(canvas.at(640, 320), rgba(iconColour(1)));
            EXPECT_EQ(canvas.at(663, 320), rgba(iconColour(2)));
        } else {
            EXPECT_EQ(canvas.at(c.right, 320), rgba(iconColour(shown))) << c.weakness;
        }
    }
}

TEST_F(MonsterDrawing, MirroredMonsterShowsItsSheetFlipped) {
    // Mark the sheet's left column so the mirror shows on the right.
    ALLEGRO_BITMAP* sheet = goblinSheet();
    paint(sheet, 0, 0, 1, 48, overlayColour());
    Lent marked(Goblin::goblin, sheet);
    struct Case {
        int flip;
        // Sheet column 0 lands at 616 unflipped and at 616 + 47 = 663 when mirrored.
        int markedColumn;
    } cases[] = {{0, 616}, {ALLEGRO_FLIP_HORIZONTAL, 663}};
    for (const Case& c : cases) {
        Canvas canvas;
        Goblin g;
        g.position = kSpot;
        g.flip = c.flip;
        g.render(camera);
        EXPECT_EQ(canvas.at(c.markedColumn, 360), rgba(overlayColour())) << c.flip;
        EXPECT_EQ(canvas.at(640, 360), rgba(frameColour())) << c.flip;
    }
}

// What a monster does picks its frame, at a pace that follows its speed; drawing it
// changes nothing of it.
TEST(MonsterFrames, TheFrameFollowsWhatTheMonsterDoes) {
    // Columns 0 and 1 serve standing and breathing, columns 2 to 5 the walk. At speed 300 the walk
    // advances every 4 steps and wraps, so step 12 shows column 5 and step 16 column 2 again. At
    // half speed step 4 still shows column 2.
    constexpr int kColumns = 6;
    struct Case {
        const char* what;
        MonsterState state;
        int speed;  // the goblin's own is 300: four steps a frame
        int spawnId;
        // The animation clock comes from the camera, so the monster need not store any progress of
        // its own.
        int step;
        int column;
    } cases[] = {
        {"standing", IDLE, 300, 0, 0, 0},
        {"breathing out", IDLE, 300, 0, 40, 1},
        {"breathing in", IDLE, 300, 0, 80, 0},
        {"wandering", WANDER, 300, 0, 0, 2},
        {"a step on", WANDER, 300, 0, 4, 3},
        {"two steps on", WANDER, 300, 0, 8, 4},
        {"three steps on", WANDER, 300, 0, 12, 5},
        {"round again", WANDER, 300, 0, 16, 2},
        {"chasing", CHASE, 300, 0, 4, 3},
        {"charging", CHARGE, 300, 0, 4, 3},
        {"striking stands", ATTACK, 300, 0, 4, 0},
        {"slowed walks slower", WANDER, 150, 0, 4, 2},
        {"slowed, later", WANDER, 150, 0, 10, 3},
        {"another monster's own phase", IDLE, 300, 1, 33, 1},
    };
    for (const Case& c : cases) {
        // Starts fully transparent, and only the upper row is painted, leaving the overlay row
        // empty.
        ALLEGRO_BITMAP* sheet = Canvas::solid(48 * kColumns, 96, al_map_rgba(0, 0, 0, 0));
        for (int column = 0; column < kColumns; ++column)
            paint(sheet, 48 * column, 0, 48, 48, al_map_rgb(10 + 30 * column, 0, 0));
        // This test has no fixture, so it lends both images itself.
        Lent frames(Goblin::goblin, sheet);
        Lent icons(Monster::weaknessImg, weaknessStrip());
        Goblin g;
        g.position = kSpot;
        g.state = c.state;
        g.speed = c.speed;
        g.spawnId = c.spawnId;
        // Hashing the goblin before and after rendering shows whether drawing altered any hashed
        // state.
        StateHash before(nullptr, nullptr), after(nullptr, nullptr);
        before.makeRoom();
        g.hashInto(before);
        Camera camera{kSpot};
        camera.step = c.step;
        Canvas canvas;
        g.render(camera);
        after.makeRoom();
        g.hashInto(after);
        // Column n was painted with red 10 + 30 * n, so the red value names the frame: 100 means
        // column 3.
        EXPECT_EQ(canvas.at(640, 360).r, 10 + 30 * c.column) << c.what;
        EXPECT_EQ(before.result(), after.result()) << c.what;
    }
}

}  // namespace
