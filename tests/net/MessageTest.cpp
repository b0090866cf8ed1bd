#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/Message.h"

namespace {

// Describes steps 121 to 124: step 122 holds two inputs, step 124 one and the others none. The
// counts say how many entries of the flat event list belong to each step, so they have to add up
// to its length, here 0 + 2 + 0 + 1 = 3.
Message inputs() {
    Message m;
    m.kind = Message::kInputs;
    m.ack = 120;
    m.step = 123;
    m.advantage = -2;
    m.first = 121;
    m.counts = {0, 2, 0, 1};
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
    Message offer, answer, accept, alive, bye, wrong, pause, watcher, resume, past, kept, full;
    watcher.kind = Message::kAnswer;
    watcher.watch = true;
    resume.kind = Message::kResume;
    resume.seed = 0x89ABCDEFu;
    resume.step = Message::kMaxHistory;
    past.kind = Message::kPast;
    past.first = 5000;
    past.counts = {1, 0, 3};
    past.events = {ATTACK_PRESSED, LEFT_PRESSED, ITEM1_PRESSED, LEFT_RELEASED};
    past.heroes = {1, 0, 1, 0};
    kept.kind = Message::kKept;
    kept.step = 5399;
    full.kind = Message::kRefuse;
    full.reason = Message::kFull;
    pause.kind = Message::kPause;
    pause.held = true;
    offer.kind = Message::kOffer;
    offer.salt.fill(7);
    offer.publicKey.fill(0xA5);
    answer.kind = Message::kAnswer;
    answer.publicKey.fill(1);
    answer.proof.fill(0xFE);
    accept.kind = Message::kAccept;
    accept.proof.fill(3);
    alive.kind = Message::kAlive;
    alive.reliable = 77777;
    bye.kind = Message::kBye;
    bye.why = Message::kLost;
    bye.step = 4321;
    wrong.kind = Message::kRefuse;
    wrong.reason = Message::kWrongCode;
    wrong.version = "1";
    for (const Message& m : {offer, answer, accept, alive, bye, wrong, pause, watcher, resume, past, kept, full})
        all.push_back(m);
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
        // Comparing the bytes covers what goes on the wire without needing an equality operator
        // for Message.
        EXPECT_EQ(again, bytes);
        // Every shorter prefix and one byte more are refused.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) EXPECT_FALSE(Message::decode(bytes.data(), cut, got)) << cut;
        // The message has to fill the packet exactly: even a single zero byte after it is refused.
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
    // Inputs: kind 0, step 1-3, ack 4, first 5, advantage 6, count 7, then the steps
    // holding inputs: offset 8, codes 9-10; offset 11, code 12.
    const Case cases[] = {
        {"an unknown kind", 0, 99},
        {"an ack before the first step", 4, static_cast<std::uint8_t>(-124)},
        {"a first step before the first step", 5, static_cast<std::uint8_t>(-124)},
        {"an ack further back than an offset goes", 4, 0x80},
        {"a first step further back than an offset goes", 5, 0x80},
        {"an advantage beyond belief", 6, 120},
        {"more steps than a message holds", 7, (Message::kMaxSteps + 1) | Message::kLast},
        {"steps holding inputs where none were said to follow", 7, 4},
        {"a step past the steps the message holds", 11, 4 | Message::kLast},
        {"a step listed twice", 11, 1 | Message::kLast},
        {"steps out of order", 11, 0 | Message::kLast},
        {"a step marked last before the last", 8, 1 | Message::kLast},
        {"no step marked last", 11, 3},
        {"an input code the game does not have", 9, 13},
        {"an unassigned input code among those the game has", 9, 9},
        {"a last unassigned input code among those the game has", 10, 11 | Message::kLast},
        {"a last input code the game does not have", 12, 13 | Message::kLast},
        {"a step's inputs running past the packet", 12, ITEM2_PRESSED},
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
        {Message::kPause, 2},
        {Message::kRefuse, 7, 1, 0, 0},
        {Message::kHello, 0x44, 0x44, 0x4C, 0x4E, 1, 0, 1, 0x07},
        // A resume past the longest history, a past of no steps, or reaching past it.
        {Message::kResume, 0, 0, 0, 0, 0x01, 0x00, 0x01},
        {Message::kPast, 0, 0, 0, 0},
        {Message::kPast, 0xFF, 0xFF, 0x00, 2},
        // A past step's input code the game does not have, even with hero 2's mark.
        {Message::kPast, 0, 0, 0, 1 | Message::kLast, Message::kLast, 13 | Message::kHero2 | Message::kLast},
        {Message::kAnswer},
        // A game kept past the longest history, a refusal of no reason we give.
        {Message::kKept, 0x01, 0x00, 0x01},
        {Message::kRefuse, 4, 7, 0, 0},
    };
    // One step holding more inputs than a step holds.
    std::vector<std::uint8_t> crowded = {Message::kInputs, 0, 0, 0, 0, 0, 0, 1 | Message::kLast, 0};
    crowded.insert(crowded.end(), Message::kMaxEventsPerStep, UP_PRESSED);
    crowded.push_back(UP_RELEASED | Message::kLast);
    crowded[8] = Message::kLast;
    EXPECT_FALSE(Message::decode(crowded.data(), crowded.size(), got));
    crowded.erase(crowded.begin() + 9);
    EXPECT_TRUE(Message::decode(crowded.data(), crowded.size(), got));
    for (const std::vector<std::uint8_t>& bytes : strangers) EXPECT_FALSE(Message::decode(bytes.data(), bytes.size(), got));
}

}  // namespace
