/*
 * Draws heroes and their attacks onto a canvas and checks single pixels, using sheets made of
 * plain coloured rectangles in place of the real pictures. Each sheet goes into a class-wide
 * bitmap slot through SheetIn, which empties the slot again when the test case ends; the last test
 * depends on that, as it expects the slots to be null. Except where a test sets its own view, the
 * camera lets world positions be read as screen pixels. A 48-pixel figure centred on (640, 360)
 * covers 616 to 664 across and 336 to 384 down.
 */
#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HeroFixtures.h"
#include "heroes/Dagger.h"
#include "heroes/Fireball.h"
#include "heroes/Mage.h"
#include "heroes/Rogue.h"
#include "heroes/SwordSwing.h"
#include "heroes/Warrior.h"
#include "support/Canvas.h"
#include "world/Camera.h"

using namespace heroes_test;

namespace {

using Rgba = Canvas::Rgba;
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kTip{255, 255, 0, 255};
const Rgba kHilt{0, 255, 255, 255};

ALLEGRO_COLOR colour(const Rgba& c) { return al_map_rgb(c.r, c.g, c.b); }

// A filled rectangle in sheet pixels, from its top-left corner.
struct Patch {
    int x, y, w, h;
    Rgba c;
};

// A see-through sheet with coloured rectangles where the test wants to find them.
ALLEGRO_BITMAP* makeSheet(int w, int h, const std::vector<Patch>& patches) {
    ALLEGRO_BITMAP* sheet = Canvas::solid(w, h, al_map_rgba(0, 0, 0, 0));
    // Allegro draws to one current target. It is put back below so that later drawing does not
    // land in the sheet. The sheet returned belongs to the caller, which here hands it to a
    // SheetIn.
    ALLEGRO_BITMAP* previous = al_get_target_bitmap();
    al_set_target_bitmap(sheet);
    for (const Patch& p : patches) al_draw_filled_rectangle(p.x, p.y, p.x + p.w, p.y + p.h, colour(p.c));
    al_set_target_bitmap(previous);
    return sheet;
}

// Puts a synthetic sheet into a class-wide slot for one test, and takes it out again.
class SheetIn {
public:
    // The slot is overwritten without freeing what it held, so it has to be empty beforehand. From
    // here on the sheet belongs to this object.
    SheetIn(ALLEGRO_BITMAP*& slot, ALLEGRO_BITMAP* sheet) : slot(slot) { slot = sheet; }
    ~SheetIn() {
        al_destroy_bitmap(slot);
        // Clearing the pointer matters because the slot outlives the test, and a later draw would
        // otherwise use a destroyed bitmap.
        slot = nullptr;
    }

private:
    ALLEGRO_BITMAP*& slot;
};

// World and screen coincide: the view's corner is at the world's origin.
class HeroDrawing : public testing::Test {
protected:
    const Camera camera{Vector2D(640, 360)};
};

std::unique_ptr<Player> makeHero(int classId) {
    if (classId == Player::kMage) return std::make_unique<Mage>();
    if (classId == Player::kRogue) return std::make_unique<Rogue>();
    return std::make_unique<Warrior>();
}

// Returns the slot itself, not a copy of the pointer, so that SheetIn can fill and empty it.
ALLEGRO_BITMAP*& sheetSlot(int classId) {
    if (classId == Player::kMage) return Mage::mage;
    if (classId == Player::kRogue) return Rogue::rogue;
    return Warrior::warrior;
}

ALLEGRO_BITMAP*& framesSlot(int classId) {
    if (classId == Player::kMage) return Mage::mageFrames;
    if (classId == Player::kRogue) return Rogue::rogueFrames;
    return Warrior::warriorFrames;
}

// Columns 0 and 1 are the two standing frames, 2 to 5 the walk and 6 the strike.
constexpr int kFrameColumns = 7;

// The same patches in every frame of a frame sheet (a row of 48-pixel frames over their rims).
std::vector<Patch> inEveryFrame(const std::vector<Patch>& patches) {
    std::vector<Patch> all;
    for (int column = 0; column < kFrameColumns; ++column)
        for (Patch p : patches) {
            // The loop works on a copy, so each column shifts the original patch and the offsets
            // do not add up.
            p.x += 48 * column;
            all.push_back(p);
        }
    return all;
}

std::string show(const Rgba& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

TEST_F(HeroDrawing, HeroFacingRightIsMirroredButItsPortraitIsNot) {
    struct Case {
        // The stored figure faces left. Turning right mirrors it, and walking up afterwards keeps
        // it mirrored, as only a left or right key changes the side it faces.
        std::vector<InputEvent> turn;
        Rgba left, right;
    } cases[] = {
        {{}, kRed, kGreen},
        {{RIGHT_PRESSED}, kGreen, kRed},
        {{RIGHT_PRESSED, RIGHT_RELEASED, UP_PRESSED}, kGreen, kRed},
        {{RIGHT_PRESSED, RIGHT_RELEASED, LEFT_PRESSED}, kRed, kGreen},
    };
    for (int classId : {Player::kWarrior, Player::kMage, Player::kRogue}) {
        for (const Case& c : cases) {
            // The hero's left half red, right half green, in the maze and on the portrait.
            SheetIn sheet(sheetSlot(classId), makeSheet(96, 96, {{0, 0, 24, 48, kRed}, {24, 0, 24, 48, kGreen}}));
            SheetIn frames(framesSlot(classId), makeSheet(48 * kFrameColumns, 96,
                                                          inEveryFrame({{0, 0, 24, 48, kRed}, {24, 0, 24, 48, kGreen}})));
            // A see-through icon sheet, so that the class icon adds no colour of its own.
            SheetIn icons(Monster::weaknessImg, makeSheet(48, 16, {}));
            auto hero = makeHero(classId);
            hero->position = Vector2D(640, 360);
            for (InputEvent e : c.turn) hero->inputEvent(e, nullptr, EntityList(), nullptr);
            Canvas canvas;
            hero->render(camera);
            hero->renderScreen(100, 100);
            const std::string name = hero->getName() + " turned " + std::to_string(c.turn.size());
            // 620 and 660 lie 4 pixels inside the figure's left and right edges. The two black
            // samples, at x 614 and y 334, are 2 pixels outside it, so a figure drawn too large or
            // off its place fails.
            EXPECT_EQ(canvas.at(620, 360), c.left) << name;
            EXPECT_EQ(canvas.at(660, 360), c.right) << name;
            EXPECT_EQ(canvas.at(614, 360), kBlack) << name;
            EXPECT_EQ(canvas.at(640, 334), kBlack) << name;
            // The portrait, top-left at (100, 100), always as stored.
            EXPECT_EQ(canvas.at(104, 124), kRed) << name;
            EXPECT_EQ(canvas.at(144, 124), kGreen) << name;
        }
    }
}

// A hurt hero blinks its rim, in its own colour, from the blow on; no silhouette fades.
TEST_F(HeroDrawing, HurtRimBlinksFromTheBlowAndThePortraitNeverShowsIt) {
    struct Case {
        // The table fits phases of an eighth of a second, or 7.5 ticks, with the rim shown in the
        // even ones: 7 ticks are still in phase 0, 8 and 14 in phase 1, 16 in phase 2 and 53 in
        // phase 7. After 60 ticks the hurt second is over and the rim stays off.
        int ticks;  // after a fresh hurt
        Rgba expected;
    } cases[] = {
        {0, kRed}, {7, kRed}, {8, kBlue}, {14, kBlue}, {16, kRed}, {53, kBlue}, {60, kBlue},
    };
    auto map = openMap();
    for (const Case& c : cases) {
        // The figure is in the upper half of the sheet and its rim in the lower. Here the rim
        // fills the whole frame, so a single pixel at the centre tells whether it was drawn.
        SheetIn sheet(Warrior::warrior, makeSheet(96, 96, {{0, 0, 48, 48, kBlue}, {0, 48, 48, 48, kRed}}));
        SheetIn frames(Warrior::warriorFrames,
                       makeSheet(48 * kFrameColumns, 96, inEveryFrame({{0, 0, 48, 48, kBlue}, {0, 48, 48, 48, kRed}})));
        SheetIn icons(Monster::weaknessImg, makeSheet(48, 16, {}));
        Warrior hero;
        hero.position = Vector2D(640, 360);
        hero.hurtTimer = 1.0;
        for (int i = 0; i < c.ticks; ++i) hero.update(kTick, map.get(), EntityList{&hero});
        hero.position = Vector2D(640, 360);
        Canvas canvas;
        hero.render(camera);
        EXPECT_EQ(canvas.at(640, 360), c.expected) << c.ticks << " ticks: " << show(canvas.at(640, 360));
        hero.renderScreen(100, 100);
        // Drawn with the same hurt timer as the figure, so a blue pixel in the ticks where the rim
        // shows proves that the portrait ignores it.
        EXPECT_EQ(canvas.at(124, 124), kBlue) << c.ticks;
    }
}

// What a hero does picks its frame, and drawing it changes nothing of it.
TEST_F(HeroDrawing, TheFrameFollowsWhatTheHeroDoes) {
    // A walking hero takes its frame from its position: the coordinate divided by 24, modulo 4,
    // plus 2. At x 600 that is 25, remainder 1, so column 3. Standing heroes go by the camera's
    // step instead, and a fresh strike overrides both.
    struct Case {
        const char* what;
        int classId;
        std::vector<InputEvent> held;
        Vector2D at;
        // Counted down from the class's kCooldown, so a value close to it means the attack has
        // only just begun. The strike frame shows during that first moment and is gone 0.2 seconds
        // in.
        double cooldown;  // of its attack, counting down
        int step;
        int column;
    } cases[] = {
        {"standing", Player::kWarrior, {}, Vector2D(640, 360), 0, 0, 0},
        {"breathing out", Player::kWarrior, {}, Vector2D(640, 360), 0, 32, 1},
        {"the partner breathes out of step", Player::kMage, {}, Vector2D(640, 360), 0, 0, 1},
        {"first step", Player::kWarrior, {LEFT_PRESSED}, Vector2D(600, 360), 0, 0, 2 + 25 % 4},
        {"a stride on", Player::kWarrior, {LEFT_PRESSED}, Vector2D(624, 360), 0, 0, 2 + 26 % 4},
        {"two strides on", Player::kWarrior, {LEFT_PRESSED}, Vector2D(648, 360), 0, 0, 2 + 27 % 4},
        {"walking up reads y", Player::kRogue, {UP_PRESSED}, Vector2D(640, 384), 0, 0, 2 + 16 % 4},
        {"diagonally reads x", Player::kRogue, {UP_PRESSED, RIGHT_PRESSED}, Vector2D(672, 384), 0, 0, 2 + 28 % 4},
        {"the step shown does not walk", Player::kWarrior, {LEFT_PRESSED}, Vector2D(600, 360), 0, 500, 2 + 25 % 4},
        {"just struck", Player::kWarrior, {LEFT_PRESSED}, Vector2D(600, 360), Warrior::kCooldown, 0, 6},
        {"the lunge ends", Player::kWarrior, {}, Vector2D(600, 360), Warrior::kCooldown - 0.2, 0, 0},
        {"a dagger thrown", Player::kRogue, {}, Vector2D(600, 360), Rogue::kCooldown - 0.01, 0, 6},
        {"ready again", Player::kRogue, {}, Vector2D(600, 360), 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each frame a colour of its own: its column number in red.
        std::vector<Patch> patches;
        // Red runs from 10 to 190 in steps of 30, so no two frames look alike and even column 0
        // differs from the black canvas.
        for (int column = 0; column < kFrameColumns; ++column)
            patches.push_back({48 * column, 0, 48, 48, Rgba{10 + 30 * column, 0, 0, 255}});
        SheetIn frames(framesSlot(c.classId), makeSheet(48 * kFrameColumns, 96, patches));
        SheetIn icons(Monster::weaknessImg, makeSheet(48, 16, {}));
        auto hero = makeHero(c.classId);
        for (InputEvent e : c.held) hero->inputEvent(e, nullptr, EntityList(), nullptr);
        hero->position = c.at;
        hero->attackCooldown = c.cooldown;
        // The hero's state is hashed before and after drawing. The frame must be worked out from
        // the state without storing anything in the hero, or the two results would differ.
        StateHash before(nullptr, nullptr), after(nullptr, nullptr);
        before.makeRoom();
        hero->hashInto(before);
        // Centred on the hero, so it appears at (640, 360) whatever world position the case uses
        // to pick a frame.
        Camera view(c.at);
        view.step = c.step;
        Canvas canvas;
        hero->render(view);
        after.makeRoom();
        hero->hashInto(after);
        EXPECT_EQ(canvas.at(640, 360).r, 10 + 30 * c.column) << c.what;
        EXPECT_EQ(before.result(), after.result()) << c.what;
    }
}

// The icon is chosen by classId, not by the type of the object: a warrior whose class was changed
// to rogue must show the third icon.
TEST_F(HeroDrawing, ClassIconSitsFortyEightPixelsAboveTheCentre) {
    struct Case {
        int heroClass;
        int shownClass;  // gear may have changed it
        Rgba expected;
    } cases[] = {
        {Player::kWarrior, Player::kWarrior, kRed},
        {Player::kMage, Player::kMage, kGreen},
        {Player::kRogue, Player::kRogue, kBlue},
        {Player::kWarrior, Player::kRogue, kBlue},
    };
    for (const Case& c : cases) {
        SheetIn sheet(sheetSlot(c.heroClass), makeSheet(96, 96, {}));
        SheetIn frames(framesSlot(c.heroClass), makeSheet(48 * kFrameColumns, 96, {}));
        // Three icons of 16 pixels side by side, in the order warrior, mage, rogue.
        SheetIn icons(Monster::weaknessImg, makeSheet(48, 16, {{0, 0, 16, 16, kRed}, {16, 0, 16, 16, kGreen},
                                                               {32, 0, 16, 16, kBlue}}));
        auto hero = makeHero(c.heroClass);
        hero->classId = c.shownClass;
        // The fraction shows where the icon ends up: 640.4 less 8 is 632.4 and 360.4 less 48 is
        // 312.4. The samples lie just inside two opposite corners and just outside all four sides.
        hero->position = Vector2D(640.4, 360.4);
        Canvas canvas;
        hero->render(camera);
        // Icon from (632.4, 312.4) to (648.4, 328.4).
        EXPECT_EQ(canvas.at(633, 313), c.expected) << hero->getName();
        EXPECT_EQ(canvas.at(647, 327), c.expected) << hero->getName();
        EXPECT_EQ(canvas.at(640, 311), kBlack) << hero->getName();
        EXPECT_EQ(canvas.at(640, 329), kBlack) << hero->getName();
        EXPECT_EQ(canvas.at(631, 320), kBlack) << hero->getName();
        EXPECT_EQ(canvas.at(649, 320), kBlack) << hero->getName();
    }
}

TEST_F(HeroDrawing, SwordIsDrawnBesideTheHeroAndTurnsAroundIt) {
    struct Case {
        Orientation facing;
        double elapsed;
        // The picture is centred 48 pixels from the hero and covers 24 to 72. The hilt is sampled
        // 30 pixels out and the tip 65, so a sword drawn the wrong way round would swap the two
        // colours.
        int tipX, tipY, hiltX, hiltY;
    } cases[] = {
        {UP, 0, 640, 295, 640, 330},      {DOWN, 0, 640, 425, 640, 390},
        {LEFT, 0, 575, 360, 610, 360},    {RIGHT, 0, 705, 360, 670, 360},
        {UP, 0.0625, 705, 360, 670, 360}, {RIGHT, 0.0625, 640, 425, 640, 390},
        {LEFT, 0.125, 705, 360, 670, 360},
    };
    for (const Case& c : cases) {
        // The up sword in cell (1, 0), tip on top; the left sword in cell (1, 1), tip on the left.
        SheetIn sheet(Warrior::warrior, makeSheet(96, 96, {{48, 0, 48, 24, kTip}, {48, 24, 48, 24, kHilt},
                                                           {48, 48, 24, 48, kTip}, {72, 48, 24, 48, kHilt}}));
        Warrior owner;
        owner.position = Vector2D(640, 360);
        SwordSwing swing(&owner, c.facing, 60);
        // A sixteenth of a second is a quarter turn, so a swing begun upwards must look like one
        // pointing right, tip outermost.
        swing.elapsed = c.elapsed;
        Canvas canvas;
        swing.render(camera);
        const std::string name = std::to_string(c.facing) + " at " + std::to_string(c.elapsed);
        EXPECT_EQ(canvas.at(c.tipX, c.tipY), kTip) << name;
        EXPECT_EQ(canvas.at(c.hiltX, c.hiltY), kHilt) << name;
        // The swing draws only the sword, so the hero's own place stays black.
        EXPECT_EQ(canvas.at(640, 360), kBlack) << name;
    }
}

TEST_F(HeroDrawing, ProjectilePointsTheWayItFlies) {
    struct Case {
        Orientation facing;
        // Tip and tail are sampled 18 pixels ahead of and behind the centre, inside the 48-pixel
        // picture.
        int tipX, tipY, tailX, tailY;
    } cases[] = {
        {UP, 640, 342, 640, 378},
        {RIGHT, 658, 360, 622, 360},
        {DOWN, 640, 378, 640, 342},
        {LEFT, 622, 360, 658, 360},
    };
    for (bool dagger : {false, true}) {
        for (const Case& c : cases) {
            ALLEGRO_BITMAP*& slot = dagger ? Rogue::rogue : Mage::mage;
            // Only the picture pointing up is filled in, so the other three directions have to
            // come from turning it.
            SheetIn sheet(slot, makeSheet(96, 96, {{48, 0, 48, 24, kTip}, {48, 24, 48, 24, kHilt}}));
            Rogue owner;
            std::unique_ptr<Projectile> thrown;
            if (dagger) thrown = std::make_unique<Dagger>(&owner, c.facing, 20);
            else thrown = std::make_unique<Fireball>(&owner, c.facing, 20);
            // Replaces the start position given by the owner, which puts the picture's centre on a
            // known pixel.
            thrown->position = Vector2D(640, 360);
            Canvas canvas;
            thrown->render(camera);
            const std::string name = std::string(dagger ? "dagger " : "fireball ") + std::to_string(c.facing);
            EXPECT_EQ(canvas.at(c.tipX, c.tipY), kTip) << name;
            EXPECT_EQ(canvas.at(c.tailX, c.tailY), kHilt) << name;
            EXPECT_EQ(canvas.at(640, 330), kBlack) << name;
        }
    }
}

// Runs the test from an empty directory, where no picture can be found.
class NoResources {
public:
    NoResources() {
        // mkdtemp writes the name it chose over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/heroes-empty-XXXXXX";
        if (getcwd(previous, sizeof previous) && mkdtemp(pattern)) {
            empty = pattern;
            // Set only once the working directory has really changed. The test asks for this
            // through ready before it relies on finding no pictures.
            moved = chdir(pattern) == 0;
        }
    }
    ~NoResources() {
        // Going back comes first, so the directory is no longer in use when it is removed. A
        // destructor cannot hand back an error, hence the recorded failure.
        if (moved && chdir(previous) != 0) ADD_FAILURE() << "could not return to " << previous;
        // Also reached when the directory was made but could not be entered. rmdir removes it only
        // if nothing was left inside.
        if (!empty.empty()) rmdir(empty.c_str());
    }
    bool ready() const { return moved; }

private:
    char previous[PATH_MAX] = {};
    std::string empty;
    bool moved = false;
};

TEST_F(HeroDrawing, MissingPicturesDrawNothing) {
    // Has to come before the first drawing, while the pictures can still be looked for in the
    // wrong place.
    NoResources none;
    ASSERT_TRUE(none.ready());
    Warrior warrior;
    Mage mage;
    Rogue rogue;
    warrior.position = mage.position = rogue.position = Vector2D(640, 360);
    // Makes the drawing of the hurt rim run without its sheet too.
    warrior.hurtTimer = 1.0;
    SwordSwing swing(&warrior, UP, 60);
    Fireball fireball(&mage, RIGHT, 40);
    Dagger dagger(&rogue, LEFT, 20);
    Canvas canvas;
    for (Entity* e : std::vector<Entity*>{&warrior, &mage, &rogue, &swing, &fireball, &dagger}) e->render(camera);
    // The casts give the list one element type; three different pointer types in braces would not
    // compile.
    for (Player* p : {static_cast<Player*>(&warrior), static_cast<Player*>(&mage), static_cast<Player*>(&rogue)})
        p->renderScreen(10, 10);
    // A failed load must leave each slot null, and drawing has to cope with that for figures,
    // frames and icons alike.
    EXPECT_EQ(Warrior::warrior, nullptr);
    EXPECT_EQ(Mage::mage, nullptr);
    EXPECT_EQ(Rogue::rogue, nullptr);
    EXPECT_EQ(Warrior::warriorFrames, nullptr);
    EXPECT_EQ(Mage::mageFrames, nullptr);
    EXPECT_EQ(Rogue::rogueFrames, nullptr);
    EXPECT_EQ(Monster::weaknessImg, nullptr);
    // Every eighth pixel in both directions over the 1280 by 720 screen, which is enough to catch
    // anything at least 8 pixels wide and high. The first coloured one ends the test.
    for (int y = 0; y < 720; y += 8)
        for (int x = 0; x < 1280; x += 8) ASSERT_TRUE(canvas.isBlack(x, y)) << x << "," << y;
}

}  // namespace
