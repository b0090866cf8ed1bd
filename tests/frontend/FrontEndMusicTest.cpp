// Which music the front end asks for: the theme from the title on, through the attract
// mode and the instructions, let go as the game comes, and again after a game's result.
#include <gtest/gtest.h>

#include "FrontendRig.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "frontend/DemoScreen.h"
#include "frontend/GameOverScreen.h"
#include "frontend/InfoScreen.h"
#include "frontend/TitleScreen.h"
#include "heroes/Player.h"

namespace {

class FrontEndMusic : public FrontendRig {
protected:
    void TearDown() override {
        Sound::stopAll();
        FrontendRig::TearDown();
    }
    bool theme() { return Sound::isWanted(engine->theme); }
    bool gameMusic() { return Sound::isWanted(engine->music); }

    Game::TitleScreen title;
    Game::InfoScreen info;
    // No recordings: the demo goes back to the title as soon as it has faded in.
    Game::DemoScreen demo{{}};
};

TEST_F(FrontEndMusic, TheThemeRunsFromTheTitleThroughTheAttractModeAndTheInstructionsAndFadesForTheGame) {
    engine->addScreen(Game::kDemoScreen, &demo);
    engine->addScreen(Game::kInfoScreen, &info);
    enter(Game::kTitleScreen, &title);
    EXPECT_TRUE(theme());
    EXPECT_FALSE(gameMusic());

    tick(static_cast<int>(Game::TitleScreen::kAttractSeconds * 60) + kFadeSteps + 2);
    ASSERT_EQ(engine->currentScreen, Game::kDemoScreen);
    EXPECT_TRUE(theme()) << "the demo plays under the theme";
    tick(kFadeSteps + 1);
    ASSERT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_TRUE(theme());

    tick(kFadeSteps);
    keyDown(ALLEGRO_KEY_1);
    keyDown(ALLEGRO_KEY_2);
    tick(kFadeSteps + 2);
    ASSERT_EQ(engine->currentScreen, Game::kInfoScreen);
    EXPECT_TRUE(theme());

    tick(kFadeSteps);
    keyDown(ALLEGRO_KEY_SPACE);
    keyUp(ALLEGRO_KEY_SPACE);
    ASSERT_TRUE(info.leaving);
    EXPECT_FALSE(theme()) << "fading with the instructions";
    EXPECT_FALSE(gameMusic());
}

// After a game the result stands alone first; the theme comes once "GAME OVER" stands,
// after the sting or the fanfare, whether a new entry was made or not, and plays on
// into the title.
TEST_F(FrontEndMusic, TheThemeFollowsTheResultAndGoesOnIntoTheTitle) {
    for (const int points : {0, 45}) {
        SCOPED_TRACE(points);
        TemporaryDirectory dir;
        TemporaryDirectory::write("highscores", "ROB MIA 0 2 50\nKIT JON 1 0 40\n");
        Sound::stopAll();
        Game::GameOverScreen result(InitialsLayout::keyboard());
        result.result.points = points;
        result.result.classes[0] = Player::kWarrior;
        result.result.classes[1] = Player::kRogue;
        engine->addScreen(Game::kTitleScreen, &title);
        enter(Game::kGameOverScreen, &result);
        tick(kFadeSteps - 2);
        EXPECT_FALSE(theme());
        tick(2);
        EXPECT_TRUE(theme());
        keyDown(ALLEGRO_KEY_ESCAPE);
        keyUp(ALLEGRO_KEY_ESCAPE);
        ASSERT_EQ(engine->currentScreen, Game::kTitleScreen);
        EXPECT_TRUE(theme());
    }
}

}  // namespace
