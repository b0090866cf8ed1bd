// Recordings through the game screen: what reaches the heroes is recorded with the
// step it arrived before, and a recorded game is fed back by step, not by keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayDoubles.h"
#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"
#include "session/ReplaySession.h"

namespace {

using namespace play_test;

// A game played by keys and a replay both come from this one seed, so they share the same maze and
// the same classes for the heroes.
constexpr unsigned kSeed = 20241215;

class GameRecording : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        played.recorder = &recorder;
    }
    void startRecorded() {
        game.session = &played;
        game.start(engine);
    }
    // Starts the game screen on a recording of a game from kSeed.
    void startReplay(const std::vector<Replay::Input>& inputs, const Replay::End& end) {
        Replay replay;
        replay.seed = kSeed;
        Match::heroClassesFor(kSeed, replay.classes);
        replay.inputs = inputs;
        replay.end = end;
        replayed = std::make_unique<ReplaySession>(replay);
        // Given the recorder as a game of the players' would be: a replay never writes to it.
        replayed->recorder = &recorder;
        game.session = replayed.get();
        game.start(engine);
    }
    // The match on the screen.
    Match& shown() const { return arranged(*game.session); }
    void tick(int steps) {
        for (int i = 0; i < steps; ++i) PlayTest::tick();
    }

    // Never written by these tests' recorders unless a game is played by keys.
    ReplayRecorder recorder{{}};
    LocalSession played{hero1Seat, hero2Seat, [] { return kSeed; }};
    std::unique_ptr<ReplaySession> replayed;
};

// Gold and health stay as Replay::End makes them; a test that cares about them fills them in.
Replay::End leftAt(int step) {
    Replay::End end;
    end.step = step;
    end.how = Replay::kLeft;
    return end;
}

TEST_F(GameRecording, HeroInputsAreRecordedWithTheStepTheyArrivedBefore) {
    startRecorded();
    tick(3);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_UP);
    // Keys that drive nobody are not inputs.
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_Q);
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_R);
    tick(2);
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_W);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_P);
    tick(1);
    const int gold1 = shown().players[0]->gold;
    const int health2 = shown().players[1]->health;
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);

    const Replay& recorded = recorder.replay();
    EXPECT_EQ(recorded.seed, kSeed);
    EXPECT_EQ(recorded.classes[0], Match::classCode(shown().players[0]));
    EXPECT_EQ(recorded.classes[1], Match::classCode(shown().players[1]));
    const std::vector<Replay::Input> expected = {
        {3, 0, UP_PRESSED}, {3, 1, UP_PRESSED}, {5, 0, UP_RELEASED}, {5, 1, ITEM2_PRESSED}};
    EXPECT_EQ(recorded.inputs, expected);
    EXPECT_EQ(recorded.end.step, 6);
    EXPECT_EQ(recorded.end.how, Replay::kLeft);
    EXPECT_EQ(recorded.end.gold[0], gold1);
    EXPECT_EQ(recorded.end.health[1], health2);
}

TEST_F(GameRecording, TheSeedMakesTheWholeGameAndTellsTheHeroesClasses) {
    startRecorded();
    std::vector<Vector2D> first;
    for (const Entity* e : shown().entities) first.push_back(e->position);
    int classes[2];
    Match::heroClassesFor(kSeed, classes);
    EXPECT_EQ(classes[0], Match::classCode(shown().players[0]));
    EXPECT_EQ(classes[1], Match::classCode(shown().players[1]));

    game.start(engine);
    ASSERT_EQ(shown().entities.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(shown().entities[i]->position.x, first[i].x) << i;
        EXPECT_EQ(shown().entities[i]->position.y, first[i].y) << i;
    }
}

TEST_F(GameRecording, ReplayFeedsEachInputBeforeItsStepAndTakesNoKeys) {
    startReplay({{2, 0, RIGHT_PRESSED}, {2, 1, LEFT_PRESSED}, {4, 0, RIGHT_RELEASED}}, leftAt(50));
    // The players' own keys do nothing to a replayed game.
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_DOWN);
    tick(2);
    EXPECT_FALSE(shown().players[0]->upHeld);
    EXPECT_FALSE(shown().players[1]->downHeld);
    EXPECT_FALSE(shown().players[0]->rightHeld);
    tick(1);
    EXPECT_TRUE(shown().players[0]->rightHeld);
    EXPECT_TRUE(shown().players[1]->leftHeld);
    tick(1);
    EXPECT_TRUE(shown().players[0]->rightHeld);
    tick(1);
    EXPECT_FALSE(shown().players[0]->rightHeld);
}

TEST_F(GameRecording, ReplayLeavesForTheTitleAtTheRecordedStepAndIsNotRecorded) {
    // Four steps into a game nobody has gold or has been hurt yet.
    Replay::End end = leftAt(4);
    startReplay({}, end);
    for (int i = 0; i < 2; ++i) {
        end.gold[i] = shown().players[i]->gold;
        end.health[i] = shown().players[i]->health;
    }
    startReplay({}, end);

    testing::internal::CaptureStderr();
    tick(4);
    EXPECT_EQ(engine->currentScreen, Game::kGameScreen);
    tick(1);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the replay ended as recorded";
    EXPECT_TRUE(replayed->faithful());
    EXPECT_EQ(replayed->state(), Session::State::kLeft);
    EXPECT_EQ(recorder.replay().end.step, 0) << "nothing recorded";
}

TEST_F(GameRecording, EscapeLeavesAReplayAtOnceAndIsNotRecorded) {
    startReplay({{1, 0, RIGHT_PRESSED}}, leftAt(500));
    tick(3);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(engine->currentScreen, Game::kGameScreen);
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(replayed->state(), Session::State::kLeft);
    EXPECT_EQ(recorder.replay().end.step, 0) << "nothing recorded";
    EXPECT_TRUE(recorder.replay().inputs.empty());
}

TEST_F(GameRecording, AReplayThatEndsDifferentlySaysSo) {
    Replay::End end = leftAt(3);
    end.gold[0] = 999;
    startReplay({}, end);
    testing::internal::CaptureStderr();
    tick(4);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("ended differently"), std::string::npos) << errors;
    EXPECT_NE(errors.find("gold 999"), std::string::npos) << errors;
    EXPECT_FALSE(replayed->faithful());
}

TEST_F(GameRecording, OnlyAReplayedGameHandsOverAReplayedResult) {
    for (const bool replay : {true, false, true}) {
        if (replay) startReplay({}, leftAt(100000));
        else startRecorded();
        shown().timeLeft = Game::Engine::kStep / 2;
        hands = 0;
        testing::internal::CaptureStderr();
        // The step the clock runs out, the one after and "TIME UP"'s moment: the result goes
        // with the game-over screen.
        tick(2 + static_cast<int>(Game::GameScreen::kTimeUpSeconds / Game::Engine::kStep) + 1);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(shown().ended);
        EXPECT_EQ(hands, 1);
        EXPECT_EQ(handed.replayed, replay);
    }
}

}  // namespace
