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

TEST(LocalSeat, OneForAnyPlayerTakesEveryKeySetAndPad) {
    LocalSeat any(LocalSeat::kAnyPlayer), second(1);
    EXPECT_TRUE(any.steeredBy(0));
    EXPECT_TRUE(any.steeredBy(1));
    EXPECT_FALSE(second.steeredBy(0));
    EXPECT_TRUE(second.steeredBy(1));
}

}  // namespace
