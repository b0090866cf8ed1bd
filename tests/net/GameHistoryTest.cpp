#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "net/GameHistory.h"

namespace {

// A long game's worth of steps, most empty, some crowded with both heroes' inputs.
GameHistory randomGame(std::uint32_t steps, unsigned seed) {
    std::mt19937 random(seed);
    GameHistory game;
    for (std::uint32_t s = 0; s < steps; ++s) {
        StepInputs step;
        const int n = random() % 10 == 0 ? static_cast<int>(random() % (2 * Message::kMaxEventsPerStep)) : 0;
        for (int i = 0; i < n; ++i) {
            const int hero = i < Message::kMaxEventsPerStep ? static_cast<int>(random() % 2) : 1 - step.inputs[i - Message::kMaxEventsPerStep].hero;
            step.add(hero, kInputEvents[random() % (sizeof kInputEvents / sizeof kInputEvents[0])]);
        }
        // No hero over a step's share.
        int each[2] = {0, 0};
        for (const StepInputs::Input& input : step.inputs) ++each[input.hero];
        if (each[0] > Message::kMaxEventsPerStep || each[1] > Message::kMaxEventsPerStep) step.clear();
        game.add(step);
    }
    return game;
}

TEST(GameHistory, AWholeGameCrossesTheWireInPastMessagesAndReadsBackTheSame) {
    const GameHistory sent = randomGame(5600, 7);
    GameHistory got;
    Message past, decoded;
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t from = 0; from < sent.steps();) {
        const std::uint32_t next = sent.pack(from, sent.steps(), past);
        ASSERT_GT(next, from);
        past.encode(bytes);
        ASSERT_LE(bytes.size(), Message::kMaxBytes);
        ASSERT_TRUE(Message::decode(bytes.data(), bytes.size(), decoded));
        ASSERT_TRUE(got.take(decoded)) << from;
        from = next;
    }
    ASSERT_EQ(got.steps(), sent.steps());
    for (std::uint32_t s = 0; s < sent.steps(); ++s) ASSERT_EQ(got.at(s), sent.at(s)) << s;
}

TEST(GameHistory, OnlyStepsThatContinueTheHistoryAndFitAStepAreTaken) {
    const GameHistory sent = randomGame(100, 3);
    Message past;
    sent.pack(10, 20, past);
    GameHistory got;
    EXPECT_FALSE(got.take(past)) << "a gap";
    sent.pack(0, 10, past);
    ASSERT_TRUE(got.take(past));
    EXPECT_FALSE(got.take(past)) << "steps taken already";
    Message crowded;
    crowded.kind = Message::kPast;
    crowded.first = got.steps();
    crowded.counts = {static_cast<std::uint8_t>(Message::kMaxEventsPerStep + 1)};
    crowded.events.assign(Message::kMaxEventsPerStep + 1, UP_PRESSED);
    crowded.heroes.assign(Message::kMaxEventsPerStep + 1, 0);
    EXPECT_FALSE(got.take(crowded)) << "more than a hero's inputs in one step";
    EXPECT_EQ(got.steps(), 10u);
}

}  // namespace
