// A paused game stands still: no step runs, the clock keeps its time, the sounds hold,
// and the picture says so; the key that paused goes on, and Escape still leaves.
#include <gtest/gtest.h>

#include <string>

#include "PlayDoubles.h"
#include "support/Canvas.h"
#include "system/Settings.h"

namespace {

using namespace play_test;

class GamePause : public PlayTest {
protected:
    void startGame() {
        game.start(engine);
        for (int i = 0; i < 5; ++i) tick();
    }
    void focusLost() {
        ALLEGRO_EVENT event = {};
        event.type = ALLEGRO_EVENT_DISPLAY_SWITCH_OUT;
        engine->dispatch(event);
    }
};

// Allegro on X sends the Pause key's down at one press and its up at the next;
// Backspace is an ordinary key, down and up at each press.
TEST_F(GamePause, EitherPauseKeyHoldsTheGameAndTheSameKeyGoesOn) {
    const struct {
        int key;
        int first[2];
        int second[2];
    } cases[] = {
        {ALLEGRO_KEY_PAUSE, {ALLEGRO_EVENT_KEY_DOWN, 0}, {ALLEGRO_EVENT_KEY_UP, 0}},
        {ALLEGRO_KEY_BACKSPACE, {ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_EVENT_KEY_UP}, {ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_EVENT_KEY_UP}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key));
        startGame();
        for (int type : c.first)
            if (type) send(type, c.key);
        EXPECT_EQ(session.paused(), Session::Pause::kHere);
        EXPECT_TRUE(Sound::isPaused());
        const int steps = match().steps;
        const double timeLeft = match().timeLeft;
        for (int i = 0; i < 120; ++i) tick();
        EXPECT_EQ(match().steps, steps);
        EXPECT_EQ(match().timeLeft, timeLeft);
        EXPECT_EQ(engine->currentScreen, Game::kGameScreen);

        for (int type : c.second)
            if (type) send(type, c.key);
        EXPECT_EQ(session.paused(), Session::Pause::kNone);
        EXPECT_FALSE(Sound::isPaused());
        tick();
        EXPECT_EQ(match().steps, steps + 1);
        game.stop(engine);
    }
}

// The heroes walk on after the pause as the keys stand then; an attack pressed while
// paused is not saved up for it.
TEST_F(GamePause, KeysHeldThroughThePauseCountAfterItAndAnAttackPressedMeanwhileDoesNot) {
    TestHero* hero = new TestHero();
    std::vector<std::string> log;
    hero->log = &log;
    smallGame(hero, new TestHero("Mage"));
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_PAUSE);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_D);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_R);
    tick();
    EXPECT_EQ(hero->direction.x, 0.0);
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_PAUSE);
    tick();
    EXPECT_EQ(hero->direction.x, 1.0);
    EXPECT_EQ(hero->lastAttack, nullptr);
}

TEST_F(GamePause, LosingFocusPausesOnlyWhenAskedAndReleasesTheKeysEitherWay) {
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "pause on focus loss" : "no setting");
        Settings settings;
        settings.pauseOnFocusLoss = asked;
        game.settings = &settings;
        startGame();
        send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
        focusLost();
        const int steps = match().steps;
        tick();
        EXPECT_EQ(session.paused(), asked ? Session::Pause::kHere : Session::Pause::kNone);
        EXPECT_EQ(match().steps, asked ? steps : steps + 1);
        // A second loss of focus never ends the pause the first began.
        focusLost();
        EXPECT_EQ(session.paused(), asked ? Session::Pause::kHere : Session::Pause::kNone);
        if (asked) send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_BACKSPACE);
        tick();
        EXPECT_EQ(match().players[0]->direction.y, 0.0) << "W was let go with the focus";
        game.stop(engine);
        game.settings = nullptr;
    }
}

TEST_F(GamePause, EscapeLeavesFromThePauseAndTheSoundsAreFreeAgain) {
    startGame();
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_PAUSE);
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(session.state(), Session::State::kLeft);
    EXPECT_FALSE(Sound::isPaused());
}

TEST_F(GamePause, ThePausedPictureIsDimmedAndSaysPaused) {
    startGame();
    Canvas running;
    game.render(engine, 0.0);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_PAUSE);
    Canvas paused;
    game.render(engine, 0.0);
    // Away from the words, every pixel is darker than it was, none lighter.
    long before = 0, after = 0;
    for (int y = 500; y < 720; y += 7)
        for (int x = 0; x < 1280; x += 7) {
            const Canvas::Rgba a = running.at(x, y), b = paused.at(x, y);
            EXPECT_LE(b.r + b.g + b.b, a.r + a.g + a.b) << x << "," << y;
            before += a.r + a.g + a.b;
            after += b.r + b.g + b.b;
        }
    EXPECT_LT(after * 2, before);
    // The word in white over the middle of the picture.
    int white = 0;
    for (int y = 280; y < 340; ++y)
        for (int x = 440; x < 840; ++x) white += paused.at(x, y) == Canvas::Rgba{255, 255, 255, 255};
    EXPECT_GT(white, 200);
    game.stop(engine);
}

}  // namespace
