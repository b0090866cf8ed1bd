// The options screen: a key set there is saved, read back at the next start and steers
// the hero; a clash is refused with its reason; "defaults" puts the build's keys back;
// the other entries take effect at once and are saved; Escape always leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendRig.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "frontend/OptionsScreen.h"
#include "heroes/Player.h"
#include "input/KeyLayout.h"
#include "match/Match.h"
#include "play/GameScreen.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"
#include "system/Settings.h"

namespace {

using Game::OptionsScreen;

class Options : public FrontendRig {
protected:
    void SetUp() override {
        FrontendRig::SetUp();
        path = folder.path() + "/config/settings.cfg";
        screen = new OptionsScreen(settings, KeyLayout::keyboard(), path);
        enter(Game::kOptionsScreen, screen);
    }
    void TearDown() override {
        delete screen;
        Sound::setVolumes(1.0f, 1.0f);
        FrontendRig::TearDown();
    }
    void press(int keycode) {
        keyDown(keycode);
        keyUp(keycode);
    }
    // Down to `row` with player 1's down key, from the top.
    void select(int row) {
        while (screen->selected != row) press(settings.keys.key(0, KeyLayout::kDown));
    }
    Settings readBack() {
        std::vector<std::string> problems;
        Settings read = Settings::read(path, problems, KeyLayout::keyboard());
        for (const std::string& problem : problems) ADD_FAILURE() << problem;
        return read;
    }

    TemporaryDirectory folder;
    std::string path;
    Settings settings{KeyLayout::keyboard()};
    OptionsScreen* screen = nullptr;
};

TEST_F(Options, AKeySetHereIsSavedReadBackAtTheNextStartAndSteersTheHero) {
    select(OptionsScreen::kFirstKey + KeyLayout::kUp);
    press(ALLEGRO_KEY_R);
    ASSERT_TRUE(screen->capturing);
    press(ALLEGRO_KEY_Q);
    EXPECT_FALSE(screen->capturing);
    EXPECT_EQ(screen->note, "");
    EXPECT_EQ(settings.keys.key(0, KeyLayout::kUp), ALLEGRO_KEY_Q);

    const Settings next = readBack();
    EXPECT_EQ(next.keys.key(0, KeyLayout::kUp), ALLEGRO_KEY_Q);
    EXPECT_EQ(next.keys.key(0, KeyLayout::kDown), ALLEGRO_KEY_S);

    // A game played with the keys read back: Q walks hero 1 up, W no longer does.
    LocalSeat first(0), second(1);
    LocalSession session(first, second, [] { return 77u; });
    Game::GameScreen game(next.keys);
    game.session = &session;
    engine->addScreen(Game::kGameScreen, &game);
    engine->jumpScreen(Game::kGameScreen);
    keyDown(ALLEGRO_KEY_W);
    tick();
    EXPECT_EQ(session.match()->players[0]->direction.y, 0.0);
    keyUp(ALLEGRO_KEY_W);
    keyDown(ALLEGRO_KEY_Q);
    tick();
    EXPECT_EQ(session.match()->players[0]->direction.y, -1.0);
    engine->jumpScreen(Game::kTitleScreen);
}

TEST_F(Options, AKeyInUseOrKeptByTheGameIsRefusedWithTheReasonAndTheWaitGoesOn) {
    select(OptionsScreen::kFirstKey + KeyLayout::kActions + KeyLayout::kAttack);
    press(ALLEGRO_KEY_ENTER);
    ASSERT_TRUE(screen->capturing);
    const struct {
        int keycode;
        const char* says;
    } refused[] = {
        {ALLEGRO_KEY_S, "S is player 1's down key already"},
        {ALLEGRO_KEY_O, "O is player 2's item 1 key already"},
        {ALLEGRO_KEY_1, "start key"},
        {ALLEGRO_KEY_BACKSPACE, "pauses the game"},
    };
    for (const auto& r : refused) {
        press(r.keycode);
        EXPECT_TRUE(screen->capturing);
        EXPECT_NE(screen->note.find(r.says), std::string::npos) << screen->note;
        EXPECT_EQ(settings.keys.key(1, KeyLayout::kAttack), ALLEGRO_KEY_I);
    }
    EXPECT_FALSE(TemporaryDirectory::exists(path)) << "nothing refused is saved";
    press(ALLEGRO_KEY_SPACE);
    EXPECT_FALSE(screen->capturing);
    EXPECT_EQ(readBack().keys.key(1, KeyLayout::kAttack), ALLEGRO_KEY_SPACE);
}

TEST_F(Options, DefaultsPutTheBuildsKeysBackAndTakeThemOutOfTheFile) {
    settings.keys.set(0, KeyLayout::kUp, ALLEGRO_KEY_Q);
    std::string problem;
    ASSERT_TRUE(Settings::change(path, {{"keys1_up", "q"}, {"music_volume", "40"}}, problem)) << problem;
    select(OptionsScreen::kDefaults);
    press(ALLEGRO_KEY_ENTER);
    EXPECT_TRUE(settings.keys == KeyLayout::keyboard());
    EXPECT_EQ(TemporaryDirectory::read(path).find("keys1"), std::string::npos);
    const Settings next = readBack();
    EXPECT_TRUE(next.keys == KeyLayout::keyboard());
    EXPECT_EQ(next.musicVolume, 40);
}

// Each entry changes its setting at once and saves it; either player's keys or the
// arrows drive the list.
TEST_F(Options, EveryEntryChangesAtOnceAndIsSaved) {
    press(ALLEGRO_KEY_LEFT);
    EXPECT_EQ(settings.musicVolume, 90);
    press(ALLEGRO_KEY_DOWN);
    press(ALLEGRO_KEY_A);
    press(ALLEGRO_KEY_A);
    EXPECT_EQ(settings.effectsVolume, 80);
    select(OptionsScreen::kScale);
    press(ALLEGRO_KEY_RIGHT);
    EXPECT_EQ(settings.windowScale, 125);
    press(ALLEGRO_KEY_DOWN);
    press(ALLEGRO_KEY_LEFT);
    EXPECT_DOUBLE_EQ(settings.pad.deadZone, 0.20);
    press(ALLEGRO_KEY_UP);
    press(ALLEGRO_KEY_UP);
    press(ALLEGRO_KEY_UP);
    select(OptionsScreen::kInputDelay);
    press(ALLEGRO_KEY_D);
    EXPECT_EQ(settings.inputDelay, 3);
    press(ALLEGRO_KEY_DOWN);
    press(ALLEGRO_KEY_R);
    EXPECT_TRUE(settings.pauseOnFocusLoss);
    EXPECT_EQ(screen->note, "");

    const Settings next = readBack();
    EXPECT_EQ(next.musicVolume, 90);
    EXPECT_EQ(next.effectsVolume, 80);
    EXPECT_EQ(next.windowScale, 125);
    EXPECT_DOUBLE_EQ(next.pad.deadZone, 0.20);
    EXPECT_EQ(next.inputDelay, 3);
    EXPECT_TRUE(next.pauseOnFocusLoss);
}

// Escape leaves from anywhere, waiting for a key too; a pad's Back held on the title
// to come here leaves only once pressed again.
TEST_F(Options, EscapeAlwaysLeavesAndABackHeldFromTheTitleDoesNot) {
    ALLEGRO_EVENT release = {};
    release.type = ALLEGRO_EVENT_KEY_UP;
    release.keyboard.keycode = ALLEGRO_KEY_ESCAPE;
    engine->dispatch(release);
    EXPECT_EQ(engine->currentScreen, Game::kOptionsScreen) << "a release of a press made elsewhere";

    select(OptionsScreen::kFirstKey);
    press(ALLEGRO_KEY_ENTER);
    ASSERT_TRUE(screen->capturing);
    press(ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(settings.keys.key(0, KeyLayout::kUp), ALLEGRO_KEY_W);
}

}  // namespace
