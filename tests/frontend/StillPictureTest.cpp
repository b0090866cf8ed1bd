// The loop skips a frame when the screen says its picture did not change. Here every
// front-end screen is followed through its fades, blinks and keys and drawn at every
// step, at a remainder that alternates between the step's start and its middle: whenever
// it says "unchanged", the frame it draws must be the very pixels of the frame before;
// and a still screen must say so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrontendRig.h"
#include "engine/Assets.h"
#include "engine/ScreenId.h"
#include "frontend/GameOverScreen.h"
#include "frontend/InfoScreen.h"
#include "frontend/TitleScreen.h"
#include "heroes/Player.h"
#include "input/InitialsLayout.h"
#include "support/Canvas.h"

namespace {

constexpr double kStep = Game::Engine::kStep;

std::vector<unsigned char> pixelsOf(ALLEGRO_BITMAP* bitmap) {
    const int width = al_get_bitmap_width(bitmap), height = al_get_bitmap_height(bitmap);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width * 4],
                    static_cast<const unsigned char*>(region->data) + y * region->pitch, width * 4);
    al_unlock_bitmap(bitmap);
    return pixels;
}

class StillPicture : public FrontendRig {
protected:
    // Draws the current screen as the loop would if it drew every pass; true when the
    // screen said its picture changed.
    bool frame(double remainder) {
        Game::Screen* screen = engine->screens[engine->currentScreen];
        const bool changed = screen->pictureChanged(false, remainder);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        screen->render(engine, remainder);
        std::vector<unsigned char> pixels = pixelsOf(canvas.bitmap());
        if (!changed && !shown.empty() && pixels != shown) {
            ++wrongSkips;
            canvas.save("still-picture-" + std::to_string(steps) + ".png");
        }
        shown.swap(pixels);
        return changed;
    }
    // Steps on while the screen stays current, drawing once each step; returns how many
    // frames the screen said changed.
    int follow(int count) {
        const int screen = engine->currentScreen;
        int changes = 0;
        for (int i = 0; i < count && engine->currentScreen == screen; ++i, ++steps) {
            changes += frame(steps % 2 ? kStep / 2 : 0.0);
            tick();
        }
        return changes;
    }

    Canvas canvas;
    std::vector<unsigned char> shown;
    int steps = 0;
    int wrongSkips = 0;
};

TEST_F(StillPicture, TheTitleRedrawsOnlyItsFadesSlideAndBlinks) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is missing";
    Game::TitleScreen title;
    enter(Game::kTitleScreen, &title);
    follow(75);
    // Landed and faded in: only the invitation's blink and the title's slow rise and
    // fall are new, each every half second.
    EXPECT_EQ(follow(60), 4);
    keyDown(ALLEGRO_KEY_1);
    keyDown(ALLEGRO_KEY_2);
    follow(3 * 60);
    EXPECT_EQ(engine->currentScreen, Game::kInfoScreen);
    EXPECT_EQ(wrongSkips, 0);
}

TEST_F(StillPicture, TheInstructionsRedrawOnlyTheirFades) {
    Game::InfoScreen info;
    enter(Game::kInfoScreen, &info);
    follow(kFadeSteps + 1);
    EXPECT_EQ(follow(60), 0);
    keyDown(ALLEGRO_KEY_SPACE);
    keyUp(ALLEGRO_KEY_SPACE);
    EXPECT_GE(follow(3 * 60), 50);
    EXPECT_EQ(engine->currentScreen, Game::kGameScreen);
    EXPECT_EQ(wrongSkips, 0);
}

TEST_F(StillPicture, TheGameOverScreenRedrawsOnlyItsFadesTheInitialsAndTheirBlink) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is missing";
    // The table is written in a folder of its own; the font is still the game's.
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    Assets::setDataFolder(here);
    TemporaryDirectory dir;
    for (int points : {5, 30}) {
        TemporaryDirectory::write("highscores", "ROB MIA 0 2 50\nKIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\n"
                                                "ANN BEN 1 2 10\n");
        Game::GameOverScreen over(InitialsLayout::keyboard());
        over.result.points = points;
        over.result.classes[0] = Player::kWarrior;
        over.result.classes[1] = Player::kMage;
        enter(Game::kGameOverScreen, &over);
        follow(kFadeSteps + 1);
        if (points == 5) {
            EXPECT_EQ(follow(60), 0) << "nothing to enter: a still page";
            continue;
        }
        // Player 1 steps a letter on, player 2 a place on: the new row changes each time.
        for (int key : {ALLEGRO_KEY_D, ALLEGRO_KEY_I}) {
            keyDown(key);
            keyUp(key);
            EXPECT_EQ(follow(15), 1);
        }
        // Otherwise only the blink redraws it, once each time it turns.
        const double turns = 2.0 / Game::GameOverScreen::kBlinkSeconds;
        EXPECT_NEAR(follow(2 * 60), turns, 1.0);
        enter(Game::kTitleScreen, &stand[Game::kTitleScreen]);
    }
    EXPECT_EQ(wrongSkips, 0);
    Assets::setDataFolder(".");
}

}  // namespace
