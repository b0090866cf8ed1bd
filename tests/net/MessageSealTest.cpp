#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/Handshake.h"
#include "net/MessageSeal.h"

namespace {

// Two machines' seals, keyed by a real handshake over the code.
struct Pair {
    Handshake hostSide, joinSide;
    MessageSeal host, joiner;
    bool proved = false;

    explicit Pair(const std::string& hostCode, const std::string& joinCode = "") {
        const Handshake::Salt salt = Handshake::freshSalt();
        Handshake::Key hostKey, joinKey;
        EXPECT_TRUE(Handshake::stretch(hostCode, salt, hostKey));
        EXPECT_TRUE(Handshake::stretch(joinCode.empty() ? hostCode : joinCode, salt, joinKey));
        Handshake::Proof answer, accept;
        EXPECT_TRUE(joinSide.join(joinKey, salt, hostSide.publicKey(), answer));
        proved = hostSide.host(hostKey, salt, joinSide.publicKey(), answer, accept) && joinSide.hostProved(accept);
        host.start(hostSide);
        joiner.start(joinSide);
    }
};

std::vector<std::uint8_t> bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

TEST(Handshake, OnlyTheSameCodeProvesAndThenKeysMatch) {
    EXPECT_TRUE(Pair("K7QM4XWZ").proved);
    EXPECT_FALSE(Pair("K7QM4XWZ", "K7QM4XWY").proved);
    // A host that does not know the code cannot prove it to the joiner either.
    const Handshake::Salt salt = Handshake::freshSalt();
    Handshake::Key key;
    ASSERT_TRUE(Handshake::stretch("K7QM4XWZ", salt, key));
    Handshake joiner, impostor;
    Handshake::Proof answer;
    ASSERT_TRUE(joiner.join(key, salt, impostor.publicKey(), answer));
    Handshake::Proof guessed{};
    EXPECT_FALSE(joiner.hostProved(guessed));
    // A public key of all zeros (a point of small order) is refused, not used.
    Handshake::Public zero{};
    EXPECT_FALSE(joiner.join(key, salt, zero, answer));
}

TEST(MessageSeal, GenuineMessagesOpenAndEveryAlteredOrMovedOneIsRefused) {
    Pair pair("K7QM4XWZ");
    std::vector<std::uint8_t> sealed, opened;
    pair.host.seal(bytes("inputs"), false, 1, sealed);
    EXPECT_EQ(sealed.size(), 6 + MessageSeal::kOverhead);
    // Each byte changed, the other channel, the other stream, the other direction.
    for (std::size_t at = 0; at < sealed.size(); ++at) {
        std::vector<std::uint8_t> altered = sealed;
        altered[at] ^= 0x01;
        EXPECT_EQ(pair.joiner.open(altered.data(), altered.size(), false, 1, opened), MessageSeal::Opened::kRefused) << at;
    }
    EXPECT_EQ(pair.joiner.open(sealed.data(), sealed.size(), false, 2, opened), MessageSeal::Opened::kRefused);
    EXPECT_EQ(pair.joiner.open(sealed.data(), sealed.size(), true, 1, opened), MessageSeal::Opened::kRefused);
    EXPECT_EQ(pair.host.open(sealed.data(), sealed.size(), false, 1, opened), MessageSeal::Opened::kRefused);
    EXPECT_EQ(pair.joiner.open(sealed.data(), 5, false, 1, opened), MessageSeal::Opened::kRefused);
    ASSERT_EQ(pair.joiner.open(sealed.data(), sealed.size(), false, 1, opened), MessageSeal::Opened::kOk);
    EXPECT_EQ(opened, bytes("inputs"));
}

TEST(MessageSeal, UnsequencedMessagesOpenOnceInAnyOrderWithinTheWindow) {
    Pair pair("K7QM4XWZ");
    constexpr int kCount = 70000;  // past the counter's 16 bits on the wire
    std::vector<std::vector<std::uint8_t>> sealed(kCount);
    for (int i = 0; i < kCount; ++i) pair.host.seal(bytes(std::to_string(i)), false, 2, sealed[i]);
    std::vector<std::uint8_t> opened;
    const auto open = [&](int i) { return pair.joiner.open(sealed[i].data(), sealed[i].size(), false, 2, opened); };
    const struct {
        int message;
        MessageSeal::Opened expected;
    } steps[] = {
        {0, MessageSeal::Opened::kOk},      {5, MessageSeal::Opened::kOk},      {3, MessageSeal::Opened::kOk},
        {3, MessageSeal::Opened::kRefused},  // replayed
        {5, MessageSeal::Opened::kRefused},  {100, MessageSeal::Opened::kOk},  {37, MessageSeal::Opened::kOk},
        {36, MessageSeal::Opened::kRefused},  // 64 behind the newest: too old
    };
    for (const auto& step : steps) EXPECT_EQ(open(step.message), step.expected) << step.message;
    // Past the 16 bits, in steady order, every one opens.
    for (int i = 101; i < kCount; ++i) ASSERT_EQ(open(i), MessageSeal::Opened::kOk) << i;
    EXPECT_EQ(opened, bytes(std::to_string(kCount - 1)));
}

TEST(MessageSeal, AReliableMessageMustComeNextAndAGapIsToldNotHidden) {
    Pair pair("K7QM4XWZ");
    std::vector<std::vector<std::uint8_t>> sealed(4);
    for (std::size_t i = 0; i < sealed.size(); ++i) pair.joiner.seal(bytes("hash" + std::to_string(i)), true, 0, sealed[i]);
    EXPECT_EQ(pair.joiner.reliableSent(), 4u);
    std::vector<std::uint8_t> opened;
    const auto open = [&](int i) { return pair.host.open(sealed[i].data(), sealed[i].size(), true, 0, opened); };
    EXPECT_EQ(open(0), MessageSeal::Opened::kOk);
    EXPECT_EQ(open(0), MessageSeal::Opened::kRefused);
    EXPECT_EQ(open(2), MessageSeal::Opened::kMissing);
    EXPECT_EQ(open(1), MessageSeal::Opened::kRefused);
    EXPECT_EQ(open(3), MessageSeal::Opened::kOk);
    EXPECT_EQ(pair.host.reliableOpened(), 4u);
}

}  // namespace
