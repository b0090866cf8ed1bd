#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ToySim.h"
#include "TwoMachines.h"
#include "net/Rollback.h"

namespace {

using Pair = TwoMachines<ToySim>;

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
    settings.path.delay = line.roundTrip / 2;
    settings.path.jitter = line.jitter;
    settings.path.loss = line.loss;
    settings.path.duplicate = line.duplicate;
    settings.path.reorder = line.reorder;
    settings.drift = line.drift;
    settings.seed = seed;
    return settings;
}

std::function<std::unique_ptr<ToySim>()> toyGame(std::uint32_t seed) {
    return [seed] { return std::make_unique<ToySim>(seed); };
}

// One hero's inputs as the confirmed steps hold them, in order.
std::vector<InputEvent> heroInputs(const std::vector<Replay::Input>& inputs, int hero) {
    std::vector<InputEvent> events;
    for (const Replay::Input& input : inputs)
        if (input.hero == hero) events.push_back(input.event);
    return events;
}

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
            ASSERT_TRUE(pair.settle(10.0));
            Pair::Machine& host = pair.machine(0);
            Pair::Machine& joiner = pair.machine(1);
            EXPECT_FALSE(host.session->desynced());
            EXPECT_FALSE(joiner.session->desynced());

            // The same history on both, holding every input each player gave, in order.
            const std::uint32_t steps = std::min(host.session->confirmedSteps(), joiner.session->confirmedSteps());
            const std::vector<Replay::Input> history = upTo(host.session->confirmedInputs(), steps);
            EXPECT_EQ(history, upTo(joiner.session->confirmedInputs(), steps));
            EXPECT_EQ(heroInputs(history, 0), host.given);
            EXPECT_EQ(heroInputs(history, 1), joiner.given);

            // That history played without any network ends in the state both reached.
            const std::uint32_t checked = steps - steps % 30;
            ASSERT_GT(checked, 30u * 60u);
            ToySim alone(seed);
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
            if (line.roundTrip > 0) {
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

}  // namespace
