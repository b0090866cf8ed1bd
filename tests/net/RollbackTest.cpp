/*
 * Tests the rollback session by playing a small deterministic game on two sides and checking that
 * both end with one history and one state. The first tests run whole matches through TwoMachines
 * over impaired lines, let them settle, then compare confirmed inputs and state hashes between the
 * sides, the first also with a simulation played alone. The later tests drive a single session by
 * hand: an Outbox catches what it sends, and partnerInputs builds the messages it receives, so
 * each frame's outcome can be stated exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "ToySim.h"
#include "TwoMachines.h"
#include "net/Rollback.h"

namespace {

using Pair = TwoMachines<ToySim>;

// Times are in seconds, the chances run from 0 to 1, and drift is a fraction, so 0.01 makes the
// joiner's frames come 1 % more often.
struct Line {
    const char* name;
    double roundTrip;
    double jitter;
    double loss;
    double duplicate;
    double reorder;
    double drift;
};

// Round trips from a LAN to another continent, every one with a bad line's jitter and loss.
const Line kLines[] = {
    {"same machine", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"60 ms", 0.060, 0.020, 0.05, 0.02, 0.02, 0.0},
    {"100 ms", 0.100, 0.020, 0.05, 0.02, 0.02, 0.0},
    {"200 ms", 0.200, 0.020, 0.05, 0.02, 0.02, 0.0},
    {"300 ms", 0.300, 0.020, 0.05, 0.02, 0.02, 0.0},
    {"100 ms, joiner's clock 1 % fast", 0.100, 0.020, 0.05, 0.02, 0.02, 0.01},
};

Pair::Settings settingsFor(const Line& line, std::uint32_t seed) {
    Pair::Settings settings;
    // The path's delay is one way, so a 100 ms round trip becomes 0.05 s in each direction.
    settings.path.delay = line.roundTrip / 2;
    settings.path.jitter = line.jitter;
    settings.path.loss = line.loss;
    settings.path.duplicate = line.duplicate;
    settings.path.reorder = line.reorder;
    settings.drift = line.drift;
    // This seed drives the network and both random players, so a line and a seed together name one
    // repeatable match.
    settings.seed = seed;
    return settings;
}

// TwoMachines calls the factory once per side, and both simulations must start from the same seed
// or their states would differ from step 0.
std::function<std::unique_ptr<ToySim>()> toyGame(std::uint32_t seed) {
    return [seed] { return std::make_unique<ToySim>(seed); };
}

// One hero's inputs as the confirmed steps hold them, in order.
std::vector<InputEvent> heroInputs(const std::vector<Replay::Input>& inputs, int hero) {
    // The step of each input is dropped because Machine::given records bare events; only content
    // and order can be compared.
    std::vector<InputEvent> events;
    for (const Replay::Input& input : inputs)
        if (input.hero == hero) events.push_back(input.event);
    return events;
}

// Keeps the inputs of steps 0 to steps - 1. It trims from the back, so the list must be in step
// order; the copy taken by value leaves the caller's list whole.
std::vector<Replay::Input> upTo(std::vector<Replay::Input> inputs, std::uint32_t steps) {
    while (!inputs.empty() && inputs.back().step >= static_cast<int>(steps)) inputs.pop_back();
    return inputs;
}

TEST(Rollback, TwoMachinesOverBadLinesPlayTheGameOfTheSameInputsWithoutNetwork) {
    constexpr double kSeconds = 40.0;
    for (const Line& line : kLines) {
        for (std::uint32_t seed : {11u, 12u}) {
            SCOPED_TRACE(std::string(line.name) + ", seed " + std::to_string(seed));
            Pair pair(toyGame(seed), settingsFor(line, seed));
            pair.play(kSeconds);
            // Without settling, inputs still on their way would be missing from the confirmed
            // history and the comparison with `given` would fail.
            ASSERT_TRUE(pair.settle(10.0));
            Pair::Machine& host = pair.machine(0);
            Pair::Machine& joiner = pair.machine(1);
            EXPECT_FALSE(host.session->desynced());
            EXPECT_FALSE(joiner.session->desynced());

            // The same history on both, holding every input each player gave, in order.
            const std::uint32_t steps = std::min(host.session->confirmedSteps(), joiner.session->confirmedSteps());
            // One machine may have confirmed more steps than the other, so both histories are cut
            // to the shorter before they are compared.
            const std::vector<Replay::Input> history = upTo(host.session->confirmedInputs(), steps);
            EXPECT_EQ(history, upTo(joiner.session->confirmedInputs(), steps));
            EXPECT_EQ(heroInputs(history, 0), host.given);
            EXPECT_EQ(heroInputs(history, 1), joiner.given);

            // That history played without any network ends in the state both reached.
            const std::uint32_t checked = steps - steps % 30;
            // Final hashes are asked for at a multiple of 30, so 2415 confirmed steps would be
            // checked at 2400. More than 1800 are required, so that a stalled match can't pass on
            // a short history.
            ASSERT_GT(checked, 30u * 60u);
            ToySim alone(seed);
            // Runs steps 0 to checked - 1, which leaves `alone` in the state after `checked`
            // steps, the same point the final hashes describe.
            for (std::uint32_t s = 0; s < checked; ++s) alone.step(host.session->inputsAt(s));
            std::uint64_t hostHash = 0, joinerHash = 0;
            ASSERT_TRUE(host.session->hashCheck().finalHash(checked, hostHash));
            ASSERT_TRUE(joiner.session->hashCheck().finalHash(checked, joinerHash));
            EXPECT_EQ(hostHash, alone.hash());
            EXPECT_EQ(joinerHash, alone.hash());

            // Every step ran for the first time once, in order, whatever was run again.
            for (Pair::Machine* m : {&host, &joiner}) {
                ASSERT_GE(m->fresh.size(), checked);
                for (std::uint32_t s = 0; s < m->fresh.size(); ++s) ASSERT_EQ(m->fresh[s], s);
            }
            // Up to 200 ms the partner's inputs come within the window.
            if (line.roundTrip <= 0.2) {
                // Integer division allows one waiting frame per full hundred: 2450 frames allow
                // 24.
                EXPECT_LE(host.framesWaiting, host.frames / 100);
                EXPECT_LE(joiner.framesWaiting, joiner.frames / 100);
            }
            EXPECT_LT(std::abs(host.session->timeSync().leadSteps()), 3.0);
            if (line.roundTrip > 0) {
                // Either side may be the one that rolls back, so the sum is tested. It shows that
                // the line really made the sessions correct themselves.
                EXPECT_GT(host.session->rollbacks() + joiner.session->rollbacks(), 0);
            }
            std::printf("%-32s seed %u: rollbacks %d/%d, steps run again %lld/%lld, frames waiting %d/%d of %d, "
                        "lead %.2f\n",
                        line.name, seed, host.session->rollbacks(), joiner.session->rollbacks(),
                        host.session->stepsRunAgain(), joiner.session->stepsRunAgain(), host.framesWaiting,
                        joiner.framesWaiting, host.frames, host.session->timeSync().leadSteps());
        }
    }
}

// The harness as the real game will use it: a hundred whole games of 90 s over lines
// of every kind, each with its own seed, on the test clock.
TEST(Rollback, AHundredGamesOverEveryLineStayOneGame) {
    constexpr int kGames = 100;
    constexpr double kGameSeconds = 90.0;
    int apart = 0, unsettled = 0, differing = 0;
    for (int game = 0; game < kGames; ++game) {
        const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(game);
        // The lines are taken in turn: game 7 plays kLines[1], and over 100 games the first four
        // lines get 17 games each, the last two 16.
        const Line& line = kLines[game % (sizeof kLines / sizeof kLines[0])];
        Pair pair(toyGame(seed), settingsFor(line, seed));
        pair.play(kGameSeconds);
        // Failures are counted rather than asserted here, so every game is played before the
        // totals are judged.
        unsettled += !pair.settle(10.0);
        Pair::Machine& host = pair.machine(0);
        Pair::Machine& joiner = pair.machine(1);
        apart += host.session->desynced() || joiner.session->desynced();
        const std::uint32_t steps = std::min(host.session->confirmedSteps(), joiner.session->confirmedSteps());
        differing += upTo(host.session->confirmedInputs(), steps) != upTo(joiner.session->confirmedInputs(), steps);
    }
    EXPECT_EQ(apart, 0);
    EXPECT_EQ(unsettled, 0);
    EXPECT_EQ(differing, 0);
}

TEST(Rollback, GamesThatComeApartStopOnBothMachinesAtTheFirstHashThatDiffers) {
    Pair pair(toyGame(5), settingsFor(kLines[2], 5));
    // The extra point is scored whenever the state's own step count is 100, so running that step
    // again after a rollback scores it again and the difference stays.
    pair.machine(1).sim->nudgeAt = 100;
    pair.play(10.0);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const auto& session = *pair.machine(side).session;
        ASSERT_TRUE(session.desynced());
        // The state first differs after step 100 has run. The hash at 90 still agrees, and the
        // next multiple of 30 is 120.
        EXPECT_EQ(session.desyncStep(), 120u);
        // Nothing runs once the games are apart: the state of the mismatch is kept.
        EXPECT_LT(session.step(), 120u + 30u);
    }
}

// Keeps what a machine sends, for a test to hand over as it likes.
struct Outbox : Link {
    std::vector<Message> unreliable;
    std::vector<Message> reliable;
    void send(const Message& message, bool isReliable) override {
        (isReliable ? reliable : unreliable).push_back(message);
    }
};

// Packs one inner list per step, starting at `first`. {{}, {}, {RIGHT_PRESSED}, {}} gives counts
// 0, 0, 1, 0 and a single event; an empty step still needs its count, since that tells the
// receiver the partner did nothing then.
Message partnerInputs(std::uint32_t first, const std::vector<std::vector<InputEvent>>& steps) {
    Message message;
    message.kind = Message::kInputs;
    message.first = first;
    message.step = first;
    for (const std::vector<InputEvent>& step : steps) {
        message.counts.push_back(static_cast<std::uint8_t>(step.size()));
        message.events.insert(message.events.end(), step.begin(), step.end());
    }
    return message;
}

StepInputs only(int hero, InputEvent event) {
    StepInputs inputs;
    inputs.add(hero, event);
    return inputs;
}

TEST(Rollback, RunsNoFurtherThanTheWindowPastThePartnersInputs) {
    ToySim sim(3);
    Outbox out;
    Rollback<ToySim>::Settings settings;
    settings.window = 8;
    Rollback<ToySim> session(sim, out, settings);
    for (int frame = 0; frame < 30; ++frame) session.advance(1.0 / 60.0);
    // Nothing has come from the partner, so steps 0 to 7 run and the other 22 frames wait.
    EXPECT_EQ(session.step(), 8u);
    EXPECT_TRUE(session.waiting());
    // Still telling the partner where it stands while it waits.
    EXPECT_EQ(out.unreliable.size(), 30u);

    // Five empty steps, 0 to 4, move the limit to 5 + 8 = 13. They hold no input to correct, so no
    // rollback follows.
    session.receive(partnerInputs(0, std::vector<std::vector<InputEvent>>(5)));
    for (int frame = 0; frame < 30; ++frame) session.advance(1.0 / 60.0);
    EXPECT_EQ(session.step(), 13u);
    EXPECT_EQ(session.rollbacks(), 0);
}

TEST(Rollback, APartnersInputForAStepAlreadyRunIsCorrectedFromThatStepWithinTheSameFrame) {
    constexpr std::uint32_t kRun = 6;
    ToySim sim(3);
    Outbox out;
    Rollback<ToySim> session(sim, out, Rollback<ToySim>::Settings());
    std::vector<std::pair<std::uint32_t, bool>> ran;
    session.afterStep = [&ran](std::uint32_t step, bool fresh) { ran.emplace_back(step, fresh); };
    for (std::uint32_t frame = 0; frame < kRun; ++frame) session.advance(1.0 / 60.0);
    // Drops the record of the first six steps, leaving only what the next frame runs.
    ran.clear();

    // The input belongs to step 2, while steps 0 to 5 have already run. The next frame must go
    // back to 2, run 2 to 5 again as not fresh, then run 6 for the first time.
    session.receive(partnerInputs(0, {{}, {}, {RIGHT_PRESSED}, {}}));
    session.advance(1.0 / 60.0);
    const std::vector<std::pair<std::uint32_t, bool>> expected = {
        {2, false}, {3, false}, {4, false}, {5, false}, {6, true}};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(session.rollbacks(), 1);

    ToySim alone(3);
    // The bound includes kRun because the frame after the message ran step 6 as well, seven steps
    // in all.
    for (std::uint32_t s = 0; s <= kRun; ++s) alone.step(session.inputsAt(s));
    EXPECT_EQ(sim.hash(), alone.hash());
    EXPECT_EQ(session.inputsAt(2), only(1, RIGHT_PRESSED));
}

TEST(Rollback, AHostilePartnerCannotMakeTheHistoryGrowNorRewriteIt) {
    ToySim sim(3);
    Outbox out;
    Rollback<ToySim> session(sim, out, Rollback<ToySim>::Settings());
    session.receive(partnerInputs(0, {{ATTACK_PRESSED}}));
    // Steps far ahead, past a gap, again and again, and an old step told differently.
    for (std::uint32_t first = 1; first < 100000; first += Message::kMaxSteps)
        session.receive(partnerInputs(first, std::vector<std::vector<InputEvent>>(Message::kMaxSteps, {UP_PRESSED})));
    // Step 0 was already told as ATTACK_PRESSED; the first telling must stand, as the check of
    // inputsAt(0) below demands.
    session.receive(partnerInputs(0, {{DOWN_PRESSED}}));
    // One step at the very top of the allowed range, with `ack` at the limit too, to try the step
    // arithmetic at its edge.
    Message far = partnerInputs(Message::kMaxStep - 1, {{LEFT_PRESSED}});
    far.ack = Message::kMaxStep;
    session.receive(far);
    for (int frame = 0; frame < 10; ++frame) session.advance(1.0 / 60.0);
    EXPECT_EQ(session.inputsAt(0), only(1, ATTACK_PRESSED));
    EXPECT_LE(session.step(), 200u);
    EXPECT_FALSE(session.desynced());
}

}  // namespace
