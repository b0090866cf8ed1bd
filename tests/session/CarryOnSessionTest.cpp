// A network game whose partner left, taken up again at this machine: it stands where it
// was left, the computer steers the partner's hero from there, and the whole game is
// kept as one that replays the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "match/Match.h"
#include "replay/ReplayRecorder.h"
#include "session/CarryOnSession.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"
#include "session/ReplaySession.h"

namespace {

constexpr unsigned kSeed = 6060;
constexpr int kSecond = 60;

// A game of two players pressing at random, left after `steps`, as the partner's
// leaving keeps it.
Replay leftGame(int steps, std::uint64_t& hashThere) {
    LocalSeat first(0), second(1);
    ReplayRecorder recorder{{}};
    LocalSession session(first, second, [] { return kSeed; });
    session.recorder = &recorder;
    session.begin(0.0);
    std::mt19937 chance(kSeed);
    const InputEvent presses[] = {RIGHT_PRESSED, RIGHT_RELEASED, DOWN_PRESSED, DOWN_RELEASED, ATTACK_PRESSED};
    for (int s = 0; s < steps && session.state() == Session::State::kPlaying; ++s) {
        if (chance() % 10 == 0) session.press(chance() % 2, presses[chance() % 5]);
        session.update(0.0);
    }
    session.leave();
    hashThere = session.match()->hash();
    return recorder.replay();
}

TEST(CarryOnSession, GoesOnFromWhereTheGameWasLeftWithTheComputerAndKeepsTheWholeGame) {
    std::uint64_t hashThere = 0;
    const Replay left = leftGame(20 * kSecond, hashThere);
    ASSERT_EQ(left.end.how, Replay::kLeft);
    for (int localHero = 0; localHero < 2; ++localHero) {
        SCOPED_TRACE(localHero);
        ReplayRecorder recorder{{}};
        CarryOnSession carried(left, localHero);
        carried.recorder = &recorder;
        int heard = 0;
        carried.freshStep = [&heard](const Match&) { ++heard; };
        carried.begin(0.0);
        // At once where it was left, without a sound of what was played already.
        EXPECT_EQ(carried.match()->steps, left.end.step);
        EXPECT_EQ(carried.match()->hash(), hashThere);
        EXPECT_EQ(heard, 0);
        EXPECT_TRUE(carried.steeredByComputer(1 - localHero));
        EXPECT_FALSE(carried.steeredByComputer(localHero));

        // The player here presses on any key set; the computer plays the other hero.
        carried.press(1 - localHero, LEFT_PRESSED);
        for (int s = 0; s < 10 * kSecond && carried.state() == Session::State::kPlaying; ++s) carried.update(0.0);
        EXPECT_GT(heard, 0);
        carried.leave();
        const Replay& kept = recorder.replay();
        int computers = 0, players = 0;
        for (const Replay::Input& input : kept.inputs)
            if (input.step > left.end.step) ++(input.hero == localHero ? players : computers);
        EXPECT_GT(computers, 0);
        EXPECT_EQ(kept.inputs[0], left.inputs[0]);
        bool localPress = false;
        for (const Replay::Input& input : kept.inputs)
            localPress |= input.step == left.end.step && input.hero == localHero && input.event == LEFT_PRESSED;
        EXPECT_TRUE(localPress) << "a key of either set steers this machine's hero";

        ReplaySession again(kept);
        again.begin(0.0);
        while (again.state() == Session::State::kPlaying) again.update(0.0);
        EXPECT_TRUE(again.faithful());
        EXPECT_EQ(again.match()->hash(), carried.match()->hash());
    }
}

}  // namespace
