// A local game: the presses of each key set reach its own hero in the order they
// came, the game kept is the game played, and a recording played again through its
// seat is that same game.
#include <gtest/gtest.h>

#include <string>

#include "match/Match.h"
#include "replay/ReplayRecorder.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"
#include "session/RecordingSeat.h"
#include "session/ReplaySession.h"

namespace {

constexpr unsigned kSeed = 4242;

struct Played {
    LocalSeat first{0}, second{1};
    ReplayRecorder recorder{{}};
    LocalSession session{first, second, [] { return kSeed; }};
    Played() { session.recorder = &recorder; }
};

TEST(LocalSession, EachKeySetSteersItsOwnHeroAndTheGameKeptReplaysToTheSameState) {
    Played game;
    game.session.begin(0.0);
    // Both players press between two steps, interleaved: the order is kept.
    for (int s = 0; s < 200; ++s) {
        if (s % 25 == 3) {
            game.session.press(1, RIGHT_PRESSED);
            game.session.press(0, ITEM1_PRESSED);
            game.session.press(1, ATTACK_PRESSED);
        }
        if (s % 25 == 9) game.session.press(1, RIGHT_RELEASED);
        game.session.update(0.0);
    }
    game.session.press(0, UP_PRESSED);
    game.session.leave();
    EXPECT_EQ(game.session.state(), Session::State::kLeft);

    const Replay& kept = game.recorder.replay();
    EXPECT_EQ(kept.seed, kSeed);
    EXPECT_EQ(kept.end.how, Replay::kLeft);
    EXPECT_EQ(kept.end.step, 200);
    ASSERT_GE(kept.inputs.size(), 4u);
    EXPECT_EQ(kept.inputs[0], (Replay::Input{3, 1, RIGHT_PRESSED}));
    EXPECT_EQ(kept.inputs[1], (Replay::Input{3, 0, ITEM1_PRESSED}));
    EXPECT_EQ(kept.inputs[2], (Replay::Input{3, 1, ATTACK_PRESSED}));
    // What was pressed after the last step stays with the step it waited for.
    EXPECT_EQ(kept.inputs.back(), (Replay::Input{200, 0, UP_PRESSED}));

    ReplaySession again(kept);
    again.begin(0.0);
    while (again.state() == Session::State::kPlaying) again.update(0.0);
    EXPECT_EQ(again.state(), Session::State::kLeft);
    EXPECT_TRUE(again.faithful());
    EXPECT_EQ(again.match()->hash(), game.session.match()->hash());
}

TEST(LocalSession, AGameRunToItsEndIsKeptOnceWithItsEndAndANewGameStartsClean) {
    Played game;
    game.session.begin(0.0);
    while (game.session.state() == Session::State::kPlaying) game.session.update(0.0);
    EXPECT_EQ(game.session.state(), Session::State::kFinished);
    // Kept at the step that decided it, not after the pause.
    Replay::End atEnd = game.session.match()->result(game.session.match()->ending());
    EXPECT_LT(game.recorder.replay().end.step, atEnd.step);
    atEnd.step = game.recorder.replay().end.step;
    EXPECT_EQ(game.recorder.replay().end, atEnd);
    EXPECT_FALSE(game.session.result().replayed);
    // Leaving the finished game keeps nothing more.
    game.session.leave();
    EXPECT_EQ(game.recorder.replay().end.how, game.session.match()->ending());

    game.session.begin(0.0);
    EXPECT_EQ(game.session.state(), Session::State::kPlaying);
    EXPECT_EQ(game.session.match()->steps, 0);
    game.session.update(0.0);
    game.session.leave();
    EXPECT_EQ(game.recorder.replay().end.step, 1);
    EXPECT_TRUE(game.recorder.replay().inputs.empty());
}

// What both players press, step by step; `pauseAt` < 0: never paused.
void play(Played& game, int pauseAt, int pausedUpdates) {
    game.session.begin(0.0);
    for (int s = 0; s < 400; ++s) {
        if (s == 30) game.session.press(0, RIGHT_PRESSED);
        if (s == pauseAt) {
            game.session.pause(true);
            for (int i = 0; i < pausedUpdates; ++i) {
                // Held and let go meanwhile: counts; an attack meanwhile: does not.
                if (i == 3) game.session.press(1, DOWN_PRESSED);
                if (i == 5) game.session.press(0, ATTACK_PRESSED);
                if (i == 7) game.session.press(0, RIGHT_RELEASED);
                game.session.update(0.0);
            }
            game.session.pause(false);
        }
        if (pauseAt < 0 && s == 120) {
            game.session.press(1, DOWN_PRESSED);
            game.session.press(0, RIGHT_RELEASED);
        }
        if (s == 200) game.session.press(1, ATTACK_PRESSED);
        game.session.update(0.0);
    }
    game.session.leave();
}

// A game paused for as long as the players like is the game that never paused, step
// for step: its clock, its state and its recording, and the recording replays to it.
TEST(LocalSession, APauseAddsNothingToTheGameNorToItsRecording) {
    Played paused, straight;
    play(paused, 120, 5000);
    play(straight, -1, 0);
    EXPECT_EQ(paused.session.match()->steps, 400);
    EXPECT_EQ(paused.session.match()->timeLeft, straight.session.match()->timeLeft);
    EXPECT_EQ(paused.session.match()->hash(), straight.session.match()->hash());
    EXPECT_EQ(paused.recorder.replay().inputs, straight.recorder.replay().inputs);
    EXPECT_EQ(paused.recorder.replay().end, straight.recorder.replay().end);

    // Played back, paused on the way too, it ends the same.
    ReplaySession again(paused.recorder.replay());
    again.begin(0.0);
    for (int i = 0; i < 50; ++i) again.update(0.0);
    ASSERT_TRUE(again.pause(true));
    for (int i = 0; i < 500; ++i) again.update(0.0);
    EXPECT_EQ(again.match()->steps, 50);
    again.pause(false);
    while (again.state() == Session::State::kPlaying) again.update(0.0);
    EXPECT_TRUE(again.faithful());
    EXPECT_EQ(again.match()->hash(), paused.session.match()->hash());
}

TEST(LocalSession, ANewGameStartsUnpausedAndAGameOverPausesNoMore) {
    Played game;
    game.session.begin(0.0);
    game.session.pause(true);
    game.session.begin(0.0);
    EXPECT_EQ(game.session.paused(), Session::Pause::kNone);
    game.session.leave();
    EXPECT_FALSE(game.session.pause(true));
    EXPECT_EQ(game.session.paused(), Session::Pause::kNone);
}

TEST(LocalSeat, OneForAnyPlayerTakesEveryKeySetAndPad) {
    LocalSeat any(LocalSeat::kAnyPlayer), second(1);
    EXPECT_TRUE(any.steeredBy(0));
    EXPECT_TRUE(any.steeredBy(1));
    EXPECT_FALSE(second.steeredBy(0));
    EXPECT_TRUE(second.steeredBy(1));
}

}  // namespace
