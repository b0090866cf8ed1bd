#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/Message.h"

namespace {

Message inputs() {
    Message m;
    m.kind = Message::kInputs;
    m.ack = 120;
    m.step = 123;
    m.advantage = -2;
    m.first = 121;
    m.counts = {0, 2, 1};
    m.events = {UP_PRESSED, RIGHT_PRESSED, ITEM2_PRESSED};
    return m;
}

std::vector<Message> everyKind() {
    std::vector<Message> all(7);
    all[0].kind = Message::kHello;
    all[0].version = "1.0.0";
    all[1].kind = Message::kRefuse;
    all[1].reason = Message::kBusy;
    all[1].protocol = 9;
    all[1].version = "2.1";
    all[2].kind = Message::kReady;
    all[2].held = true;
    all[3].kind = Message::kStart;
    all[3].seed = 0xFEDCBA98u;
    all[4] = inputs();
    all[5].kind = Message::kHash;
    all[5].step = 5400;
    all[5].hash = 0x0123456789ABCDEFull;
    all[6].kind = Message::kInitials;
    std::memcpy(all[6].initials, "QRZ", 3);
    return all;
}

TEST(Message, EveryKindReadsBackAsItWasWritten) {
    for (const Message& sent : everyKind()) {
        SCOPED_TRACE(static_cast<int>(sent.kind));
        std::vector<std::uint8_t> bytes;
        sent.encode(bytes);
        Message got;
        ASSERT_TRUE(Message::decode(bytes.data(), bytes.size(), got));
        std::vector<std::uint8_t> again;
        got.encode(again);
        EXPECT_EQ(again, bytes);
        // Every shorter prefix and one byte more are refused.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) EXPECT_FALSE(Message::decode(bytes.data(), cut, got)) << cut;
        bytes.push_back(0);
        EXPECT_FALSE(Message::decode(bytes.data(), bytes.size(), got));
    }
}

TEST(Message, FieldsOutOfRangeAreRefused) {
    struct Case {
        const char* what;
        std::size_t at;  // byte changed in the encoded Inputs message
        std::uint8_t value;
    };
    // Inputs: kind 0, ack 1-4, step 5-8, advantage 9, first 10-13, count 14, then n and codes.
    const Case cases[] = {
        {"an unknown kind", 0, 99},
        {"an ack past any game", 4, 0x7F},
        {"a step past any game", 8, 0x01},
        {"an advantage beyond belief", 9, 120},
        {"more steps than a message holds", 14, Message::kMaxSteps + 1},
        {"more inputs in a step than one holds", 16, Message::kMaxEventsPerStep + 1},
        {"an input code the game does not have", 17, 9},
        {"an input code past the last", 20, 13},
    };
    std::vector<std::uint8_t> good;
    inputs().encode(good);
    Message got;
    ASSERT_TRUE(Message::decode(good.data(), good.size(), got));
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(Message::decode(bad.data(), bad.size(), got)) << c.what;
    }
    // A hello of another game, initials that are no letters, a ready that is neither.
    const std::vector<std::vector<std::uint8_t>> strangers = {
        {Message::kHello, 'D', 'D', 'L', 'X', 1, 0, 0},
        {Message::kInitials, 'A', 'b', 'C'},
        {Message::kReady, 2},
        {Message::kRefuse, 7, 1, 0, 0},
        {Message::kHello, 0x44, 0x44, 0x4C, 0x4E, 1, 0, 1, 0x07},
    };
    for (const std::vector<std::uint8_t>& bytes : strangers) EXPECT_FALSE(Message::decode(bytes.data(), bytes.size(), got));
}

}  // namespace
