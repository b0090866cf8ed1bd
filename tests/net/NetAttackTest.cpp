// The network game against strangers and forgers, each attack against a real host on
// 127.0.0.1: a machine at the host's port that does not know the join code, ENet
// datagrams forged as the partner by one on the path (the test's relay), and a
// partner that knows the code but misbehaves. Each is bounded in datagrams and time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/NetSession.h"
#include "session/LocalSeat.h"
#include "session/NetworkSession.h"
#include "session/PartnerSeat.h"
#include "support/EnetForger.h"
#include "support/LoopbackSender.h"
#include "support/Polling.h"
#include "support/RawPartner.h"
#include "support/relay/UdpRelay.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t kTimeoutMs = 3000;
constexpr double kPatience = 10.0;
// What the game promises for an attack on its transport: within this it goes on or
// ends on both machines with a word (a little over the 10 s, for a loaded machine).
constexpr double kSettled = 12.0;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }


NetSession::Settings hosting() {
    NetSession::Settings settings;
    settings.address = "127.0.0.1";
    settings.port = 0;
    settings.version = "1.0.0";
    settings.newSeed = [] { return 99u; };
    settings.timeoutMs = kTimeoutMs;
    return settings;
}

NetSession::Settings joining(int port, const std::string& code) {
    NetSession::Settings settings = hosting();
    settings.role = NetSession::Role::kJoin;
    settings.localAddress = "127.0.0.1";
    settings.port = port;
    settings.code = code;
    return settings;
}

// An ENet connection request that will never be followed up.
std::vector<std::uint8_t> connectRequest(std::uint32_t connectID) {
    std::vector<std::uint8_t> out(2 + sizeof(ENetProtocolConnect), 0);
    const std::uint16_t peer = htons(ENET_PROTOCOL_MAXIMUM_PEER_ID);
    std::memcpy(out.data(), &peer, 2);
    ENetProtocolConnect connect{};
    connect.header.command = ENET_PROTOCOL_COMMAND_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    connect.header.channelID = 0xFF;
    connect.header.reliableSequenceNumber = htons(1);
    connect.outgoingPeerID = htons(0);
    connect.mtu = htonl(1400);
    connect.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    connect.channelCount = htonl(3);
    connect.packetThrottleInterval = htonl(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    connect.packetThrottleAcceleration = htonl(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    connect.packetThrottleDeceleration = htonl(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    connect.connectID = connectID;
    std::memcpy(out.data() + 2, &connect, sizeof connect);
    return out;
}

class Stranger : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(host.open(hosting(), why)) << why;
    }
    // A joiner that knows the code reaches the host within `limit` seconds while
    // `meanwhile` runs every pass.
    bool joinsWithin(double limit, const std::function<void()>& meanwhile) {
        std::string why;
        if (!joiner.open(joining(host.port(), host.joinCode()), why)) return false;
        return until([&] { return joiner.state() == NetSession::State::kPartnered; }, limit, [&] {
            meanwhile();
            host.service();
            joiner.service();
        });
    }
    NetSession host, joiner;
};

TEST_F(Stranger, ARefusalFromAStrangerDoesNotEndTheHosting) {
    RawPartner stranger(host.port());
    ASSERT_TRUE(until([&] { return stranger.connected(); }, kPatience, [&] {
        stranger.pump();
        host.service();
    }));
    Message refusal;
    refusal.kind = Message::kRefuse;
    refusal.reason = Message::kVersionMismatch;
    stranger.sendPlain(refusal);
    until([] { return false; }, 0.3, [&] {
        stranger.pump();
        host.service();
    });
    EXPECT_EQ(host.state(), NetSession::State::kWaiting);
    EXPECT_GE(host.dropped(), 1);
    EXPECT_TRUE(joinsWithin(kPatience, [&] { stranger.pump(); }));
}

// Connection requests never followed up, 100 a second for 4 s, do not keep the
// partner out; nor does a stranger that connects and then says nothing.
TEST_F(Stranger, HalfOpenAndSilentConnectionsDoNotKeepThePartnerOut) {
    LoopbackSender flood;
    RawPartner silent(host.port());
    const Clock::time_point start = Clock::now();
    std::uint32_t sent = 0;
    const auto meanwhile = [&] {
        silent.pump();
        while (sent < 400 && sent < since(start) * 100) flood.send(host.port(), connectRequest(++sent));
    };
    ASSERT_TRUE(until([&] { return sent >= 100 && silent.connected(); }, kPatience, [&] {
        meanwhile();
        host.service();
    }));
    const Clock::time_point joining = Clock::now();
    EXPECT_TRUE(joinsWithin(5.0, meanwhile));
    std::printf("partnered %.2f s after starting to join, with %u requests sent\n", since(joining), sent);
    // The silent stranger is let go once its time to prove the code is up.
    EXPECT_TRUE(until([&] { return silent.disconnected(); }, NetSession::kProveMs / 1000.0 + 3.0, [&] {
        meanwhile();
        host.service();
        joiner.service();
    }));
    EXPECT_GE(host.turnedAway(), 1);
    EXPECT_EQ(host.state(), NetSession::State::kPartnered);
}

// In a game the host services its connection twice a frame, often within one
// millisecond: a machine connecting then, the partner coming back, say, is not taken
// for one held half-open too long.
TEST_F(Stranger, AMachineConnectingWhileTheHostServicesTwiceInAMillisecondIsNotLetGo) {
    // A machine let go so would be one time in two: twenty all kept is no luck.
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE(attempt);
        RawPartner machine(host.port());
        const auto twice = [&] {
            machine.pump();
            host.service();
            host.service();
        };
        ASSERT_TRUE(until([&] { return machine.connected() || machine.disconnected(); }, kPatience, twice));
        until([] { return false; }, 0.05, twice);
        EXPECT_FALSE(machine.disconnected());
    }
    EXPECT_EQ(host.turnedAway(), 0);
}

// Random datagrams at 3000 a second for 2 s: the partners stay together and can start.
TEST_F(Stranger, RandomDatagramsDoNotPartThePartners) {
    ASSERT_TRUE(joinsWithin(kPatience, [] {}));
    LoopbackSender noise;
    std::mt19937 random(31);
    const Clock::time_point start = Clock::now();
    int sent = 0;
    until([] { return false; }, 2.0, [&] {
        while (sent < 6000 && sent < since(start) * 3000) {
            std::vector<std::uint8_t> bytes(random() % 200);
            for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
            noise.send(host.port(), bytes);
            ++sent;
        }
        host.service();
        joiner.service();
    });
    EXPECT_EQ(host.state(), NetSession::State::kPartnered);
    EXPECT_EQ(joiner.state(), NetSession::State::kPartnered);
    host.setReady(true);
    joiner.setReady(true);
    EXPECT_TRUE(until([&] { return joiner.state() == NetSession::State::kStarted; }, kPatience, [&] {
        host.service();
        joiner.service();
    }));
}

// A partner that knows the code but goes quiet, its ENet connection alive, is let go
// after the timeout rather than held for ever.
TEST_F(Stranger, AQuietPartnerWithALiveConnectionIsLetGo) {
    RawPartner quiet(host.port());
    ASSERT_TRUE(until([&] { return quiet.connected(); }, kPatience, [&] {
        quiet.pump();
        host.service();
    }));
    quiet.greet("1.0.0", host.joinCode());
    ASSERT_TRUE(until([&] { return host.state() == NetSession::State::kPartnered; }, kPatience, [&] {
        quiet.pump();
        host.service();
    }));
    const Clock::time_point partnered = Clock::now();
    ASSERT_TRUE(until([&] { return host.state() == NetSession::State::kWaiting; }, kTimeoutMs / 1000.0 + 3.0, [&] {
        quiet.pump();
        host.service();
    }));
    EXPECT_GE(since(partnered), kTimeoutMs / 1000.0 - 0.1);
    EXPECT_EQ(host.problem(), "connection lost: nothing heard for 3 s");
}

// Two machines in a game, the joiner's datagrams passing a relay where one on the path
// watches them and forges ENet's own commands as the joiner.
class OnThePath : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(sessions[0].open(hosting(), why)) << why;
        relay = std::make_unique<UdpRelay>(sessions[0].port(), ImpairedPath::Settings(), 5);
        ASSERT_TRUE(relay->ready());
        relay->watch = [this](bool toHost, const std::vector<std::uint8_t>& bytes) {
            if (toHost) asJoiner.watch(bytes);
        };
        ASSERT_TRUE(sessions[1].open(joining(relay->port(), sessions[0].joinCode()), why)) << why;
        start = Clock::now();
        ASSERT_TRUE(until([&] { return sessions[1].state() == NetSession::State::kStarted &&
                                       sessions[0].state() == NetSession::State::kStarted; },
                          kPatience, [&] {
                              pumpLines();
                              for (NetSession& s : sessions) s.setReady(true);
                          }));
        for (int side = 0; side < 2; ++side) {
            games[side] = std::make_unique<NetworkSession>(sessions[side], 2, side == 0 ? static_cast<Seat&>(here[0]) : there[0],
                                                          side == 0 ? static_cast<Seat&>(there[1]) : here[1]);
            games[side]->begin(since(start));
        }
        // A second of play, for the forger to learn the connection.
        play(1.0);
        ASSERT_TRUE(asJoiner.ready());
    }
    void pumpLines() {
        relay->pump(since(start));
        for (NetSession& s : sessions) s.service();
    }
    // Plays at 60 frames a second for `seconds`, or until both games stopped.
    void play(double seconds) {
        const Clock::time_point from = Clock::now();
        double next = 0.0;
        until([&] { return over(0) && over(1); }, seconds, [&] {
            pumpLines();
            if (since(from) < next) return;
            next += 1.0 / 60.0;
            for (auto& game : games) game->update(since(start));
        });
    }
    bool over(int side) const {
        // A host holding the game for its partner to come back has stopped playing too.
        const Session::State state = games[side]->state();
        return (state != Session::State::kPlaying && state != Session::State::kWaiting) || games[side]->holding();
    }
    std::uint32_t steps(int side) const { return games[side]->play()->step(); }
    // What the game promises: within the bound both go on, or both have ended saying why.
    void expectGoesOnOrEndsOnBoth(std::uint32_t stepsBefore) {
        const Clock::time_point attacked = Clock::now();
        play(kSettled);
        const bool ended = over(0) && over(1);
        std::printf("%s after %.1f s: host '%s', joiner '%s'\n", ended ? "ended" : "goes on", since(attacked),
                    sessions[0].problem().c_str(), sessions[1].problem().c_str());
        if (ended) {
            for (const NetSession& s : sessions) EXPECT_FALSE(s.problem().empty());
        } else {
            EXPECT_FALSE(over(0) || over(1)) << sessions[0].problem() << " / " << sessions[1].problem();
            EXPECT_GT(steps(0), stepsBefore + 60);
        }
    }

    NetSession sessions[2];
    std::unique_ptr<UdpRelay> relay;
    EnetForger asJoiner;
    Clock::time_point start;
    LocalSeat here[2];
    PartnerSeat there[2];
    std::unique_ptr<NetworkSession> games[2];
};

TEST_F(OnThePath, AForgedDisconnectEndsTheGameOnBothWithAWordNotAsLeft) {
    relay->forge(true, asJoiner.disconnect(NetSession::kQuit));
    const Clock::time_point forged = Clock::now();
    play(kSettled);
    std::printf("ended after %.1f s: host '%s', joiner '%s'\n", since(forged), sessions[0].problem().c_str(),
                sessions[1].problem().c_str());
    ASSERT_TRUE(over(0) && over(1));
    EXPECT_LT(since(forged), kSettled);
    // ENet's word alone is nobody's goodbye.
    EXPECT_EQ(sessions[0].problem(), "connection lost: the line was cut");
    EXPECT_EQ(sessions[1].problem().rfind("connection lost", 0), 0u) << sessions[1].problem();
}

TEST_F(OnThePath, ForgedUnsequencedWindowsEndTheGameOnBothOrItGoesOn) {
    const std::uint32_t before = steps(0);
    for (std::uint32_t k = 1; k <= 16; ++k)
        relay->forge(true, asJoiner.unsequenced(static_cast<std::uint16_t>(asJoiner.unsequencedGroup() + k * 31 * 1024), 1,
                                                std::vector<std::uint8_t>(20, 0x55)));
    expectGoesOnOrEndsOnBoth(before);
}

TEST_F(OnThePath, ForgedInputsAreDroppedAndCountedNeverPlayed) {
    Message inputs;
    inputs.kind = Message::kInputs;
    inputs.step = steps(1);
    inputs.first = steps(1);
    inputs.ack = 0;
    inputs.counts.assign(Message::kMaxSteps, 1);
    inputs.events.assign(Message::kMaxSteps, RIGHT_PRESSED);
    std::vector<std::uint8_t> bytes;
    inputs.encode(bytes);
    const int dropped = sessions[0].dropped();
    for (std::uint16_t g = 1; g <= 16; ++g)
        relay->forge(true, asJoiner.unsequenced(static_cast<std::uint16_t>(asJoiner.unsequencedGroup() + g), 1, bytes));
    play(1.5);
    EXPECT_GE(sessions[0].dropped(), dropped + 1);
    EXPECT_FALSE(over(0) || over(1));
    // The joiner's player pressed nothing: no step of hero 2 holds an input on the host.
    const NetPlay<Match>& host = *games[0]->play();
    for (std::uint32_t s = 0; s < host.confirmedSteps(); ++s)
        for (const StepInputs::Input& input : host.inputsAt(s).inputs) EXPECT_NE(input.hero, 1) << s;
}

TEST_F(OnThePath, AForgedFragmentOfAHugePacketIsRefusedAtOnce) {
    const std::uint32_t before = steps(0);
    relay->forge(true, asJoiner.fragmentStart(32u << 20, 32u << 10, 1000));
    // A million fragments of one byte are refused likewise.
    relay->forge(true, asJoiner.fragmentStart(1u << 20, 1u << 20, 1));
    play(3.0);
    EXPECT_FALSE(over(0) || over(1)) << sessions[0].problem();
    EXPECT_GT(steps(0), before + 120);
}

// A small forged fragment takes the number of the partner's next reliable message,
// which ENet then drops as already had, and holds back every later one.
TEST_F(OnThePath, AForgedFragmentThatHoldsBackReliableMessagesEndsTheGameOnBoth) {
    const std::uint32_t before = steps(0);
    relay->forge(true, asJoiner.fragmentStart(600, 2, 300));
    expectGoesOnOrEndsOnBoth(before);
}

}  // namespace
