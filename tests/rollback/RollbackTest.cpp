// The rollback core, on a toy simulation and on the match: guesses put right, the
// window, running steps again at will, and the game cut back to what is known.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "match/Match.h"
#include "rollback/Rollback.h"

namespace {

// A value whose every step folds in each input, in order: any input lost, added,
// moved to another step or reordered within one gives another value.
struct Toy {
    std::uint64_t value = 1;
    int steps = 0;
    void step(const StepInputs& inputs) {
        for (const StepInputs::Input& input : inputs.inputs)
            value = value * 1000003u + static_cast<std::uint64_t>(input.hero * 100 + input.event);
        value = value * 31u + 7u;
        ++steps;
    }
    bool operator==(const Toy& o) const { return value == o.value && steps == o.steps; }
};

Toy straight(const InputLedger& ledger, std::uint32_t steps) {
    Toy toy;
    for (std::uint32_t s = 0; s < steps; ++s) toy.step(ledger.at(s));
    return toy;
}

void tellEmpty(Rollback<Toy>& rollback, int hero, int steps) {
    for (int s = 0; s < steps; ++s) rollback.tell(hero, nullptr, 0);
}

TEST(Rollback, AStepPredictedWrongRunsAgainFromItsOwnStateWithEveryStepSince) {
    Toy toy;
    Rollback<Toy> rollback(toy, 8);
    std::vector<std::pair<std::uint32_t, bool>> ran;
    rollback.afterStep = [&ran](std::uint32_t step, bool fresh) { ran.emplace_back(step, fresh); };
    tellEmpty(rollback, 0, 6);
    for (int s = 0; s < 6; ++s) rollback.run();
    ran.clear();

    // Hero 2 turns out to have pressed at step 3; steps 0 to 2 were guessed right.
    tellEmpty(rollback, 1, 3);
    const InputEvent pressed[] = {LEFT_PRESSED};
    rollback.tell(1, pressed, 1);
    EXPECT_TRUE(ran.empty()) << "nothing runs until the correction";
    rollback.correct();
    const std::vector<std::pair<std::uint32_t, bool>> again = {{3, false}, {4, false}, {5, false}};
    EXPECT_EQ(ran, again);
    EXPECT_EQ(rollback.rollbacks(), 1);
    EXPECT_EQ(rollback.stepsRunAgain(), 3);
    EXPECT_EQ(toy, straight(rollback.inputs(), 6));
    EXPECT_EQ(rollback.confirmedSteps(), 4u);
}

TEST(Rollback, RunsNoFurtherThanTheWindowPastWhatIsKnownForBoth) {
    Toy toy;
    Rollback<Toy> rollback(toy, 5);
    tellEmpty(rollback, 0, 40);
    int ran = 0;
    while (rollback.mayRun() && ran < 40) {
        rollback.run();
        ++ran;
    }
    EXPECT_EQ(ran, 5);
    tellEmpty(rollback, 1, 2);
    EXPECT_TRUE(rollback.mayRun());
    rollback.run();
    rollback.run();
    EXPECT_FALSE(rollback.mayRun());
}

TEST(Rollback, BothHeroesToldAtOnceKeepTheirOrderAndHero1GoesFirstOtherwise) {
    InputLedger ledger;
    StepInputs arrived;
    arrived.add(1, UP_PRESSED);
    arrived.add(0, ATTACK_PRESSED);
    arrived.add(1, UP_RELEASED);
    ledger.tellBoth(arrived);
    EXPECT_EQ(ledger.at(0), arrived);

    const InputEvent second[] = {DOWN_PRESSED};
    const InputEvent first[] = {RIGHT_PRESSED};
    ledger.tell(1, second, 1);
    ledger.tell(0, first, 1);
    StepInputs ordered;
    ordered.add(0, RIGHT_PRESSED);
    ordered.add(1, DOWN_PRESSED);
    EXPECT_EQ(ledger.at(1), ordered);
    EXPECT_EQ(ledger.at(2), StepInputs()) << "unknown steps are predicted empty";
}

// What a sync test does: the match's own steps, again from a state kept a few steps
// before, must come back to the very same state.
TEST(Rollback, StepsRunAgainAtWillComeToTheSameMatchWithinTheWindowOnly) {
    constexpr int kDepth = 7;
    Match match(2024);
    Rollback<Match> rollback(match, kDepth, true);
    const InputEvent walk[] = {RIGHT_PRESSED, ATTACK_PRESSED};
    for (int s = 0; s < 120; ++s) {
        StepInputs inputs;
        if (s % 20 == 0) inputs.add(s % 40 == 0 ? 0 : 1, walk[(s / 20) % 2]);
        rollback.inputs().tellBoth(inputs);
        rollback.run();
    }
    const std::uint64_t reached = match.hash();
    EXPECT_TRUE(rollback.runAgainFrom(120 - kDepth));
    EXPECT_EQ(match.hash(), reached);
    EXPECT_EQ(match.steps, 120);
    EXPECT_FALSE(rollback.runAgainFrom(120 - kDepth - 3)) << "that state is no longer kept";
    EXPECT_EQ(match.hash(), reached);
}

TEST(Rollback, AGameCutShortGoesBackToItsLastStepKnownForBoth) {
    Toy toy;
    Rollback<Toy> rollback(toy, 12);
    tellEmpty(rollback, 0, 10);
    for (int s = 0; s < 8; ++s) rollback.run();
    const InputEvent pressed[] = {UP_PRESSED};
    rollback.tell(1, nullptr, 0);
    rollback.tell(1, pressed, 1);
    rollback.tell(1, nullptr, 0);
    rollback.rewindToConfirmed();
    EXPECT_EQ(rollback.step(), 3u);
    EXPECT_EQ(toy, straight(rollback.inputs(), 3));
}

}  // namespace
