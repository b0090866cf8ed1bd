// Pads on the title, instructions and game-over screens, through the engine's own
// event path. These machines have no input devices: the pads are a stand-in list
// and their events are made here.
#include <gtest/gtest.h>

#include <memory>

#include "FrontendRig.h"
#include "engine/ScreenId.h"
#include "frontend/GameOverScreen.h"
#include "frontend/InfoScreen.h"
#include "frontend/TitleScreen.h"
#include "support/Canvas.h"
#include "support/FakePads.h"

namespace {

class PadFrontend : public FrontendRig {
protected:
    // The base SetUp runs first because the engine it leaves ready is used here. Handle 0 becomes
    // player 1's pad and handle 1 player 2's.
    void SetUp() override {
        FrontendRig::SetUp();
        pads.plug(pads.handle(0));
        pads.plug(pads.handle(1));
        engine->controls.pads.setSource(pads);
    }
    // Dispatches a copy, so tests can pass the temporary events FakePads makes.
    void pad(const ALLEGRO_EVENT& event) {
        ALLEGRO_EVENT copy = event;
        engine->dispatch(copy);
    }
    void button(int player, int number, bool down) { pad(FakePads::button(pads.handle(player), number, down)); }

    FakePads pads;
    const PadProfile profile;
    SoundLog sounds;
};

// Back let go at once quits, as Escape does; held a second it opens the options instead.
TEST_F(PadFrontend, BackHeldOnTheTitleOpensTheOptionsAndAQuickBackQuits) {
    RecordingScreen options;
    engine->addScreen(Game::kOptionsScreen, &options);
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "let go at once");
        Game::TitleScreen title;
        enter(Game::kTitleScreen, &title);
        engine->quit = false;
        tick(kFadeSteps);
        button(0, profile.select, true);
        // At 60 steps a second, 61 steps are just past the one-second hold and 30 are half of it.
        tick(held ? 61 : 30);
        EXPECT_EQ(engine->currentScreen, held ? Game::kOptionsScreen : Game::kTitleScreen);
        // The quick case quits on this release, not on the press. The held case has left the title
        // by then.
        if (!held) button(0, profile.select, false);
        EXPECT_EQ(engine->quit, !held);
        engine->jumpScreen(Game::kTitleScreen);
    }
}

struct StartCase {
    const char* what;
    bool key1, start1, start2;
    bool starts;
};

TEST_F(PadFrontend, StartOnBothPadsOrAKeyAndAPadStartsAGame) {
    const StartCase cases[] = {
        {"Start on pad 1 alone", false, true, false, false},
        {"Start on pad 2 alone", false, false, true, false},
        {"Start on both pads", false, true, true, true},
        {"key 1 and Start on pad 2", true, false, true, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game::TitleScreen title;
        enter(Game::kTitleScreen, &title);
        tick(kFadeSteps);
        if (c.key1) keyDown(ALLEGRO_KEY_1);
        if (c.start1) button(0, profile.start, true);
        if (c.start2) button(1, profile.start, true);
        tick();
        EXPECT_EQ(title.starting, c.starts);
        // The cases leave their buttons down. Without this, pad 1's Start from the first case
        // would join pad 2's in the second and start a game.
        engine->controls.releaseAll();
    }
}

TEST_F(PadFrontend, BackOnTheTitleQuits) {
    Game::TitleScreen title;
    enter(Game::kTitleScreen, &title);
    tick(kFadeSteps);
    button(1, profile.select, true);
    // A press alone cannot quit yet, since it may be the beginning of a hold for the options. The
    // test uses pad 2, so either player's Back counts.
    EXPECT_FALSE(engine->quit);
    button(1, profile.select, false);
    EXPECT_TRUE(engine->quit);
}

TEST_F(PadFrontend, AnyButtonLeavesTheInstructionsAndBackReturnsToTheTitle) {
    Game::InfoScreen info;
    enter(Game::kInfoScreen, &info);
    tick(kFadeSteps);
    pad(FakePads::axis(pads.handle(0), 0, 0, 1.0f));
    button(0, 4, true);
    EXPECT_FALSE(info.leaving) << "moving a stick or pressing is not leaving";
    button(0, 4, false);
    EXPECT_TRUE(info.leaving);

    enter(Game::kInfoScreen, &info);
    tick(kFadeSteps);
    // This release has no press before it on this visit and still leaves, at once and without a
    // fade.
    button(1, profile.select, false);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
}

TEST_F(PadFrontend, PadsEnterInitialsBesideTheKeyboard) {
    TemporaryDirectory dir;
    TemporaryDirectory::write("highscores", "ROB MIA 0 2 50\nKIT JON 1 0 40\n");
    Game::GameOverScreen screen(InitialsLayout::keyboard());
    // 45 points fall between the 50 and the 40 in the table, so the new row is scores[1].
    screen.result.points = 45;
    enter(Game::kGameOverScreen, &screen);
    tick(kFadeSteps);
    ASSERT_TRUE(screen.entering);

    // Player 1 on a pad: the d-pad hat right twice, then the stick left once: "BAA" -> "A..".
    ALLEGRO_JOYSTICK* first = pads.handle(0);
    // Left and right change the letter, forward and back the place. Two pushes right take A to C
    // and the stick left returns to B; forward, back, forward move the cursor 0, 1, 0, 1. The
    // result is "BAA" with the cursor on place 1. The axis goes back to zero between pushes so
    // that the second counts as a new one.
    for (int i = 0; i < 2; ++i) {
        pad(FakePads::axis(first, FakePads::kHatStick, 0, 1.0f));
        pad(FakePads::axis(first, FakePads::kHatStick, 0, 0.0f));
    }
    pad(FakePads::axis(first, 0, 0, -1.0f));
    pad(FakePads::axis(first, 0, 0, 0.0f));
    button(0, profile.forward, true);
    button(0, profile.back, true);
    button(0, profile.forward, true);
    // Player 2 on the keyboard at the same time.
    keyDown(ALLEGRO_KEY_RIGHT);
    keyDown(ALLEGRO_KEY_I);
    EXPECT_EQ(screen.table.scores[1].player1Name, "BAA");
    EXPECT_EQ(screen.cursor1, 1);
    EXPECT_EQ(screen.table.scores[1].player2Name, "BAA");
    EXPECT_EQ(screen.cursor2, 1);

    // Back leaves even while initials are still being entered.
    button(1, profile.select, false);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
}

}  // namespace
