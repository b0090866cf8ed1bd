/*
 * Runs real NetSession objects against each other over loopback UDP, from the first greeting to a
 * started game and on to the next one. The Net fixture opens a host on a port the system picks,
 * and each test then opens its joiners with that port and the host's join code. Nothing moves by
 * itself: a test calls service() on its sessions, and pump() on a relay if there is one, inside
 * until(), which repeats that work while it waits for a condition. Later tests put a UdpRelay in
 * between to cut or spoil the line, or use a bare ENet client or RawPartner to send what a
 * NetSession would not. The last one runs two NetPlay games on top of the sessions and compares
 * their inputs and hashes.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "match/Match.h"
#include "net/NetSession.h"
#include "net/NetPlay.h"
#include "support/LoopbackSender.h"
#include "support/Polling.h"
#include "support/RawPartner.h"
#include "support/relay/UdpRelay.h"

namespace {

using Clock = std::chrono::steady_clock;
// The host hands this out through newSeed, so a test can tell that the joiner's seed came from the
// host.
constexpr std::uint32_t kSeed = 1234567;
// Long enough for a loaded machine; the waits end as soon as their condition holds.
constexpr double kPatience = 10.0;

// Measured on the steady clock, so a change of the system's time cannot stretch or shorten a wait.
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }


// Quicker than a player's 5 s, slower than a loaded machine's hiccups.
constexpr std::uint32_t kTimeoutMs = 3000;

// Port 0 leaves the choice to the system, so a test must read host.port() after open() before
// anything can join. No code is set here; the tests take it from joinCode().
NetSession::Settings hostSettings(std::uint32_t timeoutMs = kTimeoutMs) {
    NetSession::Settings settings;
    settings.role = NetSession::Role::kHost;
    settings.address = "127.0.0.1";
    settings.port = 0;
    settings.version = "1.0.0";
    settings.newSeed = [] { return kSeed; };
    settings.timeoutMs = timeoutMs;
    return settings;
}

// With an empty code the session opens into kCode and waits for typed() instead of connecting. The
// port is the host's own, or a relay's when the test wants to control the line.
NetSession::Settings joinSettings(int port, const std::string& code, const std::string& version = "1.0.0",
                                  std::uint32_t timeoutMs = kTimeoutMs) {
    NetSession::Settings settings;
    settings.role = NetSession::Role::kJoin;
    settings.code = code;
    settings.address = "127.0.0.1";
    settings.localAddress = "127.0.0.1";
    settings.port = port;
    settings.version = version;
    settings.timeoutMs = timeoutMs;
    return settings;
}

// Machines on this one: the host listens on a port of the system's choosing.
class Net : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on an open host
    // with a real port.
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(host.open(hostSettings(), why)) << why;
        ASSERT_NE(host.port(), 0);
    }
    // Starts the connection without waiting for it: the joiner gets no further than kConnecting
    // until both ends are serviced. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    NetSession& join(NetSession& joiner, const std::string& version = "1.0.0") {
        std::string why;
        EXPECT_TRUE(joiner.open(joinSettings(host.port(), host.joinCode(), version), why)) << why;
        return joiner;
    }
    // The returned function keeps its own copy of the list, so a braced list at the call is fine,
    // but it holds plain pointers: the sessions must outlive it. Each call services every session
    // once, in the order given.
    std::function<void()> pump(std::vector<NetSession*> sessions) {
        return [sessions] {
            for (NetSession* s : sessions) s->service();
        };
    }
    // Waits for both ends, since one side can reach kPartnered a few rounds before the other has
    // heard of it.
    bool partnered(NetSession& joiner) {
        return until([&] { return host.state() == NetSession::State::kPartnered &&
                                  joiner.state() == NetSession::State::kPartnered; },
                     kPatience, pump({&host, &joiner}));
    }

    // Googletest builds a new fixture for each test, so no partner, problem or drop count carries
    // over from one to the next.
    NetSession host;
};

TEST_F(Net, BothHoldStartAndTheGameStartsWithTheHostsSeed) {
    NetSession joiner;
    join(joiner);
    EXPECT_EQ(joiner.state(), NetSession::State::kConnecting);
    ASSERT_TRUE(partnered(joiner));
    EXPECT_EQ(joiner.partnerAddress(), "127.0.0.1:" + std::to_string(host.port()));
    EXPECT_EQ(host.partnerAddress().rfind("127.0.0.1:", 0), 0u);
    EXPECT_EQ(host.localHero(), 0);
    EXPECT_EQ(joiner.localHero(), 1);

    // One player holding start is not enough, nor both holding at different times.
    host.setReady(true);
    // The result is not looked at here; if the wait runs out, the next line reports it.
    until([&] { return joiner.partnerReady(); }, kPatience, pump({&host, &joiner}));
    EXPECT_TRUE(joiner.partnerReady());
    host.setReady(false);
    joiner.setReady(true);
    // Both halves matter: the host must have heard the joiner's hold, and the joiner the host's
    // letting go. Checking the state sooner could pass just because the messages were still on
    // their way.
    until([&] { return host.partnerReady() && !joiner.partnerReady(); }, kPatience, pump({&host, &joiner}));
    EXPECT_EQ(host.state(), NetSession::State::kPartnered);

    // The joiner is still holding from before, so this one call makes both hold at the same time.
    host.setReady(true);
    ASSERT_TRUE(until([&] { return joiner.state() == NetSession::State::kStarted; }, kPatience,
                      pump({&host, &joiner})));
    EXPECT_EQ(host.state(), NetSession::State::kStarted);
    EXPECT_EQ(joiner.seed(), kSeed);
    EXPECT_EQ(host.seed(), kSeed);
    EXPECT_GE(joiner.roundTripMs(), 0);
    EXPECT_LT(joiner.roundTripMs(), 1000);
    EXPECT_EQ(host.dropped() + joiner.dropped(), 0);

    // Initials cross once the game is on.
    const char initials[3] = {'X', 'Y', 'Z'};
    // Three characters with no terminator, which is why the string below is built with an explicit
    // length.
    joiner.sendInitials(initials);
    char got[3] = {};
    ASSERT_TRUE(until([&] { return host.partnerInitials(got); }, kPatience, pump({&host, &joiner})));
    EXPECT_EQ(std::string(got, 3), "XYZ");
}

// Only a machine that knows the host's code becomes its partner; one that does not is
// told so, and the host waits on for the right one.
TEST_F(Net, AWrongJoinCodeIsRefusedAndTheHostWaitsForTheRightOne) {
    ASSERT_EQ(host.joinCode().size(), 8u);
    std::string wrong = host.joinCode();
    // Changes the last character to one that surely differs and keeps the length at 8: a code
    // ending in A now ends in B, and one with another ending now ends in A.
    wrong[7] = wrong[7] == 'A' ? 'B' : 'A';
    NetSession guesser;
    std::string why;
    ASSERT_TRUE(guesser.open(joinSettings(host.port(), wrong), why)) << why;
    ASSERT_TRUE(until([&] { return guesser.state() == NetSession::State::kEnded; }, kPatience, pump({&host, &guesser})));
    EXPECT_EQ(guesser.problem(), "wrong join code");
    EXPECT_EQ(host.state(), NetSession::State::kWaiting);
    // The host keeps a problem to show while it goes on waiting, so a problem that is not empty
    // does not mean the session has ended.
    EXPECT_EQ(host.problem(), "a machine gave a wrong join code");

    // Typed on the title, in any case and with its dash, the right code joins.
    NetSession joiner;
    ASSERT_TRUE(joiner.open(joinSettings(host.port(), ""), why)) << why;
    EXPECT_EQ(joiner.state(), NetSession::State::kCode);
    // Turns a code such as ABCDEFGH into abcd-efgh, which checks the dash and the case in one go.
    std::string typed = host.joinCode().substr(0, 4) + "-" + host.joinCode().substr(4);
    for (char& c : typed) c = static_cast<char>(std::tolower(c));
    joiner.typed(typed);
    EXPECT_TRUE(partnered(joiner));
}

TEST_F(Net, MachinesOfDifferentVersionsAreRefusedNamingBothVersions) {
    NetSession joiner;
    join(joiner, "0.9.7");
    ASSERT_TRUE(until([&] { return joiner.state() == NetSession::State::kEnded; }, kPatience, pump({&host, &joiner})));
    // Each side must name both versions, so either player can see which machine is the older one.
    for (const NetSession* side : {&host, &joiner}) {
        EXPECT_NE(side->problem().find("0.9.7"), std::string::npos) << side->problem();
        EXPECT_NE(side->problem().find("1.0.0"), std::string::npos) << side->problem();
    }
    // The host refused the game, not the hosting: it waits for another partner.
    until([&] { return host.state() == NetSession::State::kWaiting; }, kPatience, pump({&host, &joiner}));
    EXPECT_EQ(host.state(), NetSession::State::kWaiting);
}

// After a game ends, however it ended, the host hosts again with the same code and
// the joiner joins again, without a new program.
TEST_F(Net, AfterAGameEndsTheHostHostsAgainAndTheJoinerJoinsAgain) {
    const std::string code = host.joinCode();
    NetSession joiner;
    join(joiner);
    // Used for both games: it holds start afresh on each side and waits until both have started,
    // as one side can start before the other.
    const auto startGame = [&] {
        host.setReady(true);
        joiner.setReady(true);
        return until([&] { return host.state() == NetSession::State::kStarted &&
                                  joiner.state() == NetSession::State::kStarted; },
                     kPatience, pump({&host, &joiner}));
    };
    ASSERT_TRUE(startGame());
    // From here until again() just the host is serviced, so the news that makes it say "partner
    // left" has to go out within quit() itself.
    joiner.quit(100);
    // The host holds the game for the partner to come back, until its player stops waiting.
    ASSERT_TRUE(until([&] { return host.state() == NetSession::State::kHeld; }, kPatience, pump({&host})));
    EXPECT_EQ(host.problem(), "partner left");
    host.stopWaiting();
    // The order counts: a held game is first given up, which ends the session, and again() then
    // takes it from kEnded back to kWaiting.
    EXPECT_EQ(host.state(), NetSession::State::kEnded);
    host.again();
    EXPECT_EQ(host.state(), NetSession::State::kWaiting);
    EXPECT_EQ(host.joinCode(), code);
    joiner.again();
    EXPECT_EQ(joiner.state(), NetSession::State::kConnecting);
    ASSERT_TRUE(partnered(joiner));
    ASSERT_TRUE(startGame());
    // The second partnership's game messages pass as the first's did.
    Message hash;
    hash.kind = Message::kHash;
    // Sent as an unreliable message and a single time; the host must pass exactly one on to the
    // game.
    joiner.send(hash, false);
    EXPECT_TRUE(until([&] { return host.gameMessages().size() == 1; }, kPatience, pump({&host, &joiner})));
}

TEST(NetSessionWords, AVersionMismatchNamesBothVersionsAndTheProtocolsWhereTheyDiffer) {
    // One above our own protocol, so the two differ whatever number kProtocol has. The protocols
    // are named just where they differ, and an empty version is shown as a question mark.
    const int other = Message::kProtocol + 1;
    const std::string ours = std::to_string(Message::kProtocol), theirs = std::to_string(other);
    const struct {
        std::string version;
        int protocol;
        std::string said;
    } cases[] = {
        {"0.9.7", Message::kProtocol, "versions differ: partner 0.9.7, here 1.0.0"},
        {"1.0.0", other, "versions differ: partner 1.0.0 (protocol " + theirs + "), here 1.0.0 (protocol " + ours + ")"},
        {"", Message::kProtocol, "versions differ: partner ?, here 1.0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(NetSession::versionMismatch(c.version, c.protocol, "1.0.0"), c.said);
}

TEST_F(Net, AThirdMachineIsTurnedAwayAndThePartnersStayTogether) {
    NetSession joiner, third;
    join(joiner);
    ASSERT_TRUE(partnered(joiner));
    // Remembered so that the end of the test can tell the first joiner still being there from the
    // third machine having taken its place.
    const std::string partnerBefore = host.partnerAddress();
    // The third machine gives the right code and version, so the place being taken is what is left
    // to refuse it for.
    join(third);
    ASSERT_TRUE(until([&] { return third.state() == NetSession::State::kEnded; }, kPatience,
                      pump({&host, &joiner, &third})));
    EXPECT_EQ(third.problem(), "the host already has a partner");
    EXPECT_EQ(host.state(), NetSession::State::kPartnered);
    EXPECT_EQ(joiner.state(), NetSession::State::kPartnered);
    EXPECT_EQ(host.partnerAddress(), partnerBefore);
}

TEST_F(Net, APartnerLeavingIsToldAsSuch) {
    NetSession joiner;
    join(joiner);
    ASSERT_TRUE(partnered(joiner));
    joiner.leave();
    // Leaving ends the joiner's session within the call, before any further service().
    EXPECT_EQ(joiner.state(), NetSession::State::kEnded);
    // Waits for the problem and not the state: on the title the host returns to kWaiting, whereas
    // in a started game it would go to kHeld.
    ASSERT_TRUE(until([&] { return !host.problem().empty(); }, kPatience, pump({&host})));
    EXPECT_EQ(host.problem(), "partner left");
    // On the title the host waits for the next partner.
    EXPECT_EQ(host.state(), NetSession::State::kWaiting);
}

// A line that carries nothing ends the game on both machines after the players' 5 s,
// within half a second of each other; one that never reached the host says so after 5 s.
TEST(NetLine, ADeadLineEndsTheGameOnBothSidesAfterTheTimeoutAtOnce) {
    constexpr double kTimeout = NetSession::kDefaultTimeoutMs / 1000.0;
    NetSession host;
    std::string why;
    ASSERT_TRUE(host.open(hostSettings(NetSession::kDefaultTimeoutMs), why)) << why;
    UdpRelay relay(host.port(), ImpairedPath::Settings(), 7);
    ASSERT_TRUE(relay.ready());
    NetSession joiner;
    ASSERT_TRUE(joiner.open(joinSettings(relay.port(), host.joinCode(), "1.0.0", NetSession::kDefaultTimeoutMs), why))
        << why;
    const Clock::time_point start = Clock::now();
    // Seconds from the cut to the end of each side; 0.0 stands for a side that has not ended yet.
    double ended[2] = {0.0, 0.0};
    NetSession* sides[2] = {&host, &joiner};
    Clock::time_point cut;
    auto pumpAll = [&] {
        relay.pump(seconds(start));
        for (int side = 0; side < 2; ++side) {
            sides[side]->service();
            // The host holds the game for the partner to come back.
            const NetSession::State gone = side == 0 ? NetSession::State::kHeld : NetSession::State::kEnded;
            // The test for 0.0 keeps the first time a side is seen gone, so later rounds do not
            // overwrite it.
            if (ended[side] == 0.0 && sides[side]->state() == gone) ended[side] = seconds(cut);
        }
    };
    ASSERT_TRUE(until([&] { return joiner.state() == NetSession::State::kPartnered; }, kPatience, pumpAll));
    host.setReady(true);
    joiner.setReady(true);
    ASSERT_TRUE(until([&] { return joiner.state() == NetSession::State::kStarted; }, kPatience, pumpAll));

    // The line is cut before the clock is read, so the measured time holds no stretch in which
    // messages still passed.
    relay.cut(true);
    cut = Clock::now();
    // Nothing is due in the first kTimeout seconds, so the patience for a slow machine is added on
    // top of them.
    ASSERT_TRUE(until([&] { return ended[0] > 0.0 && ended[1] > 0.0; }, kTimeout + kPatience, pumpAll));
    std::printf("nothing heard: the host ended after %.2f s, the joiner after %.2f s\n", ended[0], ended[1]);
    for (double at : ended) {
        // A side may have heard its last message shortly before the cut, so it can end a little
        // under the full timeout after it.
        EXPECT_GE(at, kTimeout - 0.3);
        EXPECT_LT(at, kTimeout + 1.0);
    }
    EXPECT_LT(std::abs(ended[0] - ended[1]), 0.5);
    EXPECT_EQ(host.problem(), "connection lost: nothing heard for 5 s");
    EXPECT_EQ(joiner.problem(), "connection lost: nothing heard for 5 s");
}

TEST_F(Net, JoiningWhereNobodyAnswersEndsWithAClearMessage) {
    UdpRelay void_(host.port(), ImpairedPath::Settings(), 3);
    ASSERT_TRUE(void_.ready());
    // The relay is cut before the joiner opens, so not even the first packet of the connection
    // gets through, although the host behind it is listening.
    void_.cut(true);
    NetSession joiner;
    std::string why;
    ASSERT_TRUE(joiner.open(joinSettings(void_.port(), host.joinCode(), "1.0.0", NetSession::kDefaultTimeoutMs), why))
        << why;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(until([&] { return joiner.state() == NetSession::State::kEnded; }, kPatience, [&] {
        void_.pump(0.0);
        joiner.service();
    }));
    std::printf("cannot reach: after %.2f s\n", seconds(start));
    // The clock is read after open(), when the joiner's own wait may already have begun; the 0.05
    // s allows for that.
    EXPECT_GE(seconds(start), NetSession::kDefaultTimeoutMs / 1000.0 - 0.05);
    EXPECT_LT(seconds(start), NetSession::kDefaultTimeoutMs / 1000.0 + 1.0);
    // The address named is the one the joiner was given, here the relay's port and not the host's.
    EXPECT_EQ(joiner.problem(), "cannot reach 127.0.0.1:" + std::to_string(void_.port()));
}

// Debian's ENet 1.3 has no IPv6; the refusal says so rather than failing later.
TEST(NetAddress, IPv6AddressesAreRefusedWithAReason) {
    for (const char* address : {"::1", "fe80::1"}) {
        NetSession joiner;
        std::string why;
        // No host is needed, as open() itself must refuse the address and give the reason in why.
        NetSession::Settings settings = joinSettings(NetSession::kDefaultPort, "");
        settings.address = address;
        EXPECT_FALSE(joiner.open(settings, why));
        EXPECT_NE(why.find(address), std::string::npos) << why;
    }
}

std::vector<std::uint8_t> randomBytes(std::mt19937& random, std::size_t most) {
    // The length runs from 0 to most inclusive: with most at 80 there are 81 possible lengths, the
    // empty one among them.
    std::vector<std::uint8_t> bytes(random() % (most + 1));
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

TEST_F(Net, GarbageAtTheHostsPortIsDroppedAndCountedWhileTheGameGoesOn) {
    // A fixed seed, so each run sends the same bytes.
    std::mt19937 random(99);
    // Stray datagrams: ENet itself throws them away.
    LoopbackSender raw;
    for (int i = 0; i < 300; ++i) {
        raw.send(host.port(), randomBytes(random, 1500));
        // The host reads its socket at i = 0, 50 and so on up to 250, so that the datagrams do not
        // all pile up in the socket's buffer.
        if (i % 50 == 0) host.service();
    }

    // A partner that connects properly, greets as a stranger and sends damage.
    ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(client, nullptr);
    ENetAddress address;
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(host.port());
    ENetPeer* peer = enet_host_connect(client, &address, 2, 0);
    ENetEvent event;
    bool connected = false;
    until([&] { return connected; }, kPatience, [&] {
        host.service();
        // A timeout of 0 makes ENet return at once, which lets one thread serve both ends. A
        // received packet belongs to the receiver, who must destroy it.
        while (enet_host_service(client, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    });
    ASSERT_TRUE(connected);
    Message hello;
    hello.kind = Message::kHello;
    hello.version = "1.0.0";
    std::vector<std::uint8_t> bytes;
    hello.encode(bytes);
    // Three hand-made cases and 200 random ones, 203 messages in all.
    std::vector<std::vector<std::uint8_t>> damage;
    damage.push_back(bytes);
    damage.back().pop_back();  // a hello cut short
    damage.emplace_back(Message::kMaxBytes + 1, Message::kInputs);  // too long
    damage.emplace_back();  // empty
    for (int i = 0; i < 200; ++i) damage.push_back(randomBytes(random, 80));
    for (const std::vector<std::uint8_t>& d : damage) {
        // ENet copies the bytes into the packet, and sending hands the packet over to ENet, so it
        // is not destroyed here. Sent reliably, each one arrives and the host's count can be
        // compared with the number sent.
        ENetPacket* packet = enet_packet_create(d.data(), d.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(peer, 0, packet);
    }
    enet_host_flush(client);
    // If a random message happens to be valid, the full count is not reached and this waits out
    // kPatience. The check below then asks for more than 203 * 9 / 10 = 182 dropped.
    const bool counted = until([&] { return host.dropped() >= static_cast<int>(damage.size()); }, kPatience, [&] {
        host.service();
        while (enet_host_service(client, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    });
    // Random bytes may happen to make a message; most cannot.
    EXPECT_TRUE(counted || host.dropped() > static_cast<int>(damage.size()) * 9 / 10) << host.dropped();
    EXPECT_NE(host.state(), NetSession::State::kStarted);
    // Resetting drops the peer without telling the host; the client's ENet host can then be
    // destroyed.
    enet_peer_reset(peer);
    enet_host_destroy(client);
}

// A player holding start while the host's start is on its way holds it for that game
// only: the next game waits until they hold it again on the title.
TEST_F(Net, HoldingStartIntoAGameDoesNotStartTheNextOne) {
    NetSession joiner;
    join(joiner);
    ASSERT_TRUE(partnered(joiner));
    // Calls setReady(true) again in each round, as a key held down would, so the hold goes on past
    // the moment the game starts.
    const auto holdingBoth = [&] {
        for (NetSession* side : {&host, &joiner}) {
            side->service();
            side->setReady(true);
        }
    };
    ASSERT_TRUE(until([&] { return joiner.state() == NetSession::State::kStarted; }, kPatience, holdingBoth));
    // A while in the game, both still holding.
    until([] { return false; }, 0.3, holdingBoth);
    host.backToTitle();
    joiner.backToTitle();
    host.setReady(true);
    // The condition cannot come true, so this simply pumps for half a second: a start wrongly
    // caused by the joiner's old hold gets time to show itself.
    until([] { return false; }, 0.5, pump({&host, &joiner}));
    EXPECT_EQ(host.state(), NetSession::State::kPartnered);
    EXPECT_FALSE(host.partnerReady());
    // A fresh hold on the joiner's side is all that was lacking, since the host has held since the
    // return to the title.
    joiner.setReady(true);
    EXPECT_TRUE(until([&] { return joiner.state() == NetSession::State::kStarted; }, kPatience,
                      pump({&host, &joiner})));
}

// A partner's unsequenced message of the last game may be overtaken by the next
// game's start: the new game never takes it for one of its own.
TEST_F(Net, AMessageOfTheLastGameIsNotTakenForTheNextGames) {
    // Sends on a channel of the test's choosing, so a message of an earlier game can be made to
    // arrive late.
    RawPartner partner(host.port());
    int starts = 0;
    const auto pumpBoth = [&] {
        host.service();
        partner.pump();
        // Counts the starts heard over the whole test; the list is emptied after each round so
        // that none is counted twice.
        for (const Message& m : partner.heard) starts += m.kind == Message::kStart;
        partner.heard.clear();
    };
    ASSERT_TRUE(until([&] { return partner.connected(); }, kPatience, pumpBoth));
    partner.greet("1.0.0", host.joinCode());
    ASSERT_TRUE(until([&] { return partner.accepted() && host.state() == NetSession::State::kPartnered; }, kPatience,
                      pumpBoth));
    Message ready, inputs;
    ready.kind = Message::kReady;
    ready.held = true;
    inputs.kind = Message::kInputs;
    // The game's number is also the total of starts heard by then, so game 2 is not satisfied by
    // the first game's start.
    const auto startGame = [&](int game) {
        host.setReady(true);
        partner.sendSealed(ready, 0);
        return until([&] { return starts == game && host.state() == NetSession::State::kStarted; }, kPatience,
                     pumpBoth);
    };
    ASSERT_TRUE(startGame(1));
    // The first game's inputs come on channel 1.
    partner.sendSealed(inputs, 1);
    ASSERT_TRUE(until([&] { return host.gameMessages().size() == 1; }, kPatience, pumpBoth));

    host.backToTitle();
    ASSERT_TRUE(startGame(2));
    // Waiting for the count to rise by one shows that the old message did arrive and was turned
    // down, and is not merely still on its way.
    const int dropped = host.dropped();
    partner.sendSealed(inputs, 1);
    EXPECT_TRUE(until([&] { return host.dropped() == dropped + 1; }, kPatience, pumpBoth));
    // The first game's message was not taken out by this test, so an empty list also shows that it
    // did not last into the second game.
    EXPECT_TRUE(host.gameMessages().empty());
    // The second game's come on channel 2.
    partner.sendSealed(inputs, 2);
    EXPECT_TRUE(until([&] { return host.gameMessages().size() == 1; }, kPatience, pumpBoth));
}

// The rollback between two real sessions, through a relay adding a 100 ms round trip,
// jitter, loss, doubles and reordering, in real time for a few seconds.
TEST_F(Net, TwoMachinesKeepOneGameOverENetThroughABadLine) {
    ImpairedPath::Settings line;
    // Seconds each way, so 0.050 makes the 100 ms round trip; loss, duplicate and reorder are
    // shares of the packets.
    line.delay = 0.050;
    line.jitter = 0.020;
    line.loss = 0.05;
    line.duplicate = 0.02;
    line.reorder = 0.02;
    UdpRelay relay(host.port(), line, 21);
    ASSERT_TRUE(relay.ready());
    NetSession joiner;
    std::string why;
    ASSERT_TRUE(joiner.open(joinSettings(relay.port(), host.joinCode()), why)) << why;
    const Clock::time_point start = Clock::now();
    NetSession* sessions[2] = {&host, &joiner};
    auto pumpAll = [&] {
        relay.pump(seconds(start));
        for (NetSession* s : sessions) s->service();
    };
    ASSERT_TRUE(until([&] { return joiner.state() == NetSession::State::kPartnered; }, kPatience, pumpAll));
    host.setReady(true);
    joiner.setReady(true);
    ASSERT_TRUE(until([&] { return joiner.state() == NetSession::State::kStarted &&
                                   host.state() == NetSession::State::kStarted; },
                      kPatience, pumpAll));

    std::unique_ptr<Match> sims[2];
    // Declared after sims and so destroyed before them: each NetPlay works directly on the Match
    // it is given.
    std::unique_ptr<NetPlay<Match>> games[2];
    std::mt19937 players[2] = {std::mt19937(1), std::mt19937(2)};
    for (int side = 0; side < 2; ++side) {
        // Each side builds its game from the seed its own session reports, so the two games can
        // agree only if the seed crossed correctly.
        sims[side].reset(new Match(sessions[side]->seed()));
        NetPlay<Match>::Settings settings;
        settings.localHero = sessions[side]->localHero();
        games[side].reset(new NetPlay<Match>(*sims[side], *sessions[side], settings));
    }
    constexpr double kFrame = 1.0 / 60.0;
    constexpr double kPlaySeconds = 3.0;
    const Clock::time_point play = Clock::now();
    double nextFrame = 0.0;
    std::uint32_t target = 0;
    auto frame = [&](bool inputs) {
        pumpAll();
        // The network is pumped in every round, but a step is taken just when its frame is due. As
        // nextFrame grows by kFrame and is not set to the present, a delay is caught up one frame
        // per call: at 0.06 s, the frames due at 0.017, 0.033 and 0.05 s run in three successive
        // calls.
        if (seconds(play) < nextFrame) return;
        nextFrame += kFrame;
        for (int side = 0; side < 2; ++side) {
            // What has arrived goes to the game before it advances, so a correction takes effect
            // in this same frame. Clearing the list afterwards keeps messages from being received
            // twice.
            for (const Message& m : sessions[side]->gameMessages()) games[side]->receive(m);
            sessions[side]->gameMessages().clear();
            // Gives an input in about one frame of eight, with a second draw choosing one of the
            // values 0, 2, 4 and 6.
            if (inputs && players[side]() % 8 == 0)
                games[side]->addLocal(static_cast<InputEvent>(2 * (players[side]() % 4)));
            games[side]->advance(kFrame);
        }
    };
    until([&] { return seconds(play) >= kPlaySeconds; }, kPatience, [&] { frame(true); });
    // With the default settings local inputs are entered up to two steps past step(), so the
    // target lies two steps beyond the further machine to take in the last of them.
    target = std::max(games[0]->step(), games[1]->step()) + 2;
    // Goes on without new inputs until both machines know each other's inputs for all the steps
    // played.
    ASSERT_TRUE(until([&] { return games[0]->confirmedSteps() >= target && games[1]->confirmedSteps() >= target; },
                      kPatience, [&] { frame(false); }));
    EXPECT_FALSE(games[0]->desynced());
    EXPECT_FALSE(games[1]->desynced());
    // Inputs are compared just as far as both machines have confirmed them; past that, one of them
    // may still be guessing.
    const std::uint32_t steps = std::min(games[0]->confirmedSteps(), games[1]->confirmedSteps());
    for (std::uint32_t s = 0; s < steps; ++s) ASSERT_EQ(games[0]->inputsAt(s), games[1]->inputsAt(s)) << s;
    // Rounds down to a multiple of 30, the spacing of the hashed steps: 187 confirmed steps give
    // 180.
    const std::uint32_t checked = steps - steps % 30;
    std::uint64_t hashes[2] = {};
    // Must succeed before the hashes are compared: both start at zero, so two failed calls would
    // look like two equal games.
    ASSERT_TRUE(games[0]->hashCheck().finalHash(checked, hashes[0]));
    ASSERT_TRUE(games[1]->hashCheck().finalHash(checked, hashes[1]));
    EXPECT_EQ(hashes[0], hashes[1]);
    // Shows that the traffic really went through the relay and not straight to the host.
    EXPECT_GT(relay.relayed(), 100);
    EXPECT_EQ(host.dropped() + joiner.dropped(), 0);
}

}  // namespace
