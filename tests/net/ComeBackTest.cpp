// A partner gone in the middle of a network game comes back to it: over real ENet
// connections on 127.0.0.1, through a relay that can cut the line, in real time. The
// host holds the game, the machine coming back runs the game so far from the host's
// history, and both keep the same game; nobody coming back ends it as before.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "net/NetSession.h"
#include "session/NetworkSession.h"
#include "support/NetworkPlayer.h"
#include "support/Polling.h"
#include "support/relay/UdpRelay.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPatience = 10.0;
constexpr std::uint32_t kTimeoutMs = 3000;

double since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

using Machine = NetworkPlayer;

class ComeBack : public testing::Test {
protected:
    void SetUp() override {
        start = Clock::now();
        NetSession::Settings hosting;
        hosting.role = NetSession::Role::kHost;
        hosting.address = "127.0.0.1";
        hosting.port = 0;
        hosting.version = "1.0.0";
        hosting.newSeed = [] { return 4242u; };
        hosting.timeoutMs = kTimeoutMs;
        std::string why;
        ASSERT_TRUE(host.connection.open(hosting, why)) << why;
        relay = std::make_unique<UdpRelay>(host.connection.port(), ImpairedPath::Settings(), 3);
        ASSERT_TRUE(relay->ready());
    }
    // A joiner, as `--join 127.0.0.1:PORT CODE` makes one, through the relay.
    void join(Machine& joiner) {
        NetSession::Settings joining;
        joining.role = NetSession::Role::kJoin;
        joining.address = "127.0.0.1";
        joining.localAddress = "127.0.0.1";
        joining.port = relayPort ? relayPort : relay->port();
        joining.code = host.connection.joinCode();
        joining.version = "1.0.0";
        joining.timeoutMs = kTimeoutMs;
        std::string why;
        ASSERT_TRUE(joiner.connection.open(joining, why)) << why;
    }
    void pump(Machine& joiner) {
        relay->pump(since(start));
        host.connection.service();
        joiner.connection.service();
    }
    // Both machines at 60 frames a second for `seconds` (while `more` holds).
    void play(Machine& joiner, double seconds, const std::function<bool()>& more = [] { return true; }) {
        const Clock::time_point from = Clock::now();
        double next = 0.0;
        until([&] { return !more(); }, seconds, [&] {
            pump(joiner);
            if (since(from) < next) return;
            next += 1.0 / 60.0;
            for (Machine* m : {&host, &joiner})
                if (m->game) m->frame(since(start), true);
        });
    }
    // The first game, begun on both machines as their titles begin it.
    void startGame(Machine& joiner) {
        ASSERT_TRUE(until([&] { return joiner.connection.state() == NetSession::State::kPartnered; }, kPatience,
                          [&] { pump(joiner); }));
        host.connection.setReady(true);
        joiner.connection.setReady(true);
        ASSERT_TRUE(until([&] { return joiner.connection.state() == NetSession::State::kStarted &&
                                       host.connection.state() == NetSession::State::kStarted; },
                          kPatience, [&] { pump(joiner); }));
        host.makeGame(since(start));
        joiner.makeGame(since(start));
    }

    Clock::time_point start;
    Machine host{1};
    std::unique_ptr<UdpRelay> relay;
    // Where joiners send: the relay, unless a test says otherwise.
    int relayPort = 0;
};

// How the joiner went in the middle of the game.
enum class Gone {
    // Its program closed: it left the game and said goodbye.
    kClosed,
    // Its line was cut until the host held the game.
    kCut,
    // Its machine stopped dead, and it came back (on a line of its own) before the host
    // had found the old one silent.
    kCrashed,
};

// The joiner goes in the middle of the game, comes back with the same command, and
// both play on.
class ComeBackAfter : public ComeBack, public testing::WithParamInterface<Gone> {
protected:
    void joinDirectly(Machine& joiner) {
        relayPort = host.connection.port();
        join(joiner);
        relayPort = 0;
    }
};

TEST_P(ComeBackAfter, TheJoinerComesBackToTheRunningGameAndBothKeepOneGame) {
    const Gone how = GetParam();
    auto first = std::make_unique<Machine>(2);
    join(*first);
    startGame(*first);
    play(*first, 2.0);
    ASSERT_TRUE(first->playing() && host.playing());
    std::uint32_t heldAt = 0;
    std::uint64_t heldHash = 0;
    const auto noteHeld = [&] {
        ASSERT_TRUE(host.game->holding());
        EXPECT_EQ(host.game->state(), Session::State::kWaiting);
        EXPECT_EQ(host.game->waitingLine().rfind("waiting for partner to come back ", 0), 0u) << host.game->waitingLine();
        heldAt = host.game->play()->step();
        heldHash = host.game->match()->hash();
    };
    auto back = std::make_unique<Machine>(3);
    if (how == Gone::kCut) {
        relay->cut(true);
        play(*first, kTimeoutMs / 1000.0 + kPatience, [&] { return !host.game->holding(); });
        EXPECT_EQ(host.connection.problem(), "connection lost: nothing heard for 3 s");
        noteHeld();
        relay->cut(false);
        // Its title, once it too found the line silent, joins again.
        ASSERT_TRUE(until([&] { return first->connection.closed(); }, kPatience, [&] { play(*first, 0.1); }));
        first->connection.again();
        back = std::move(first);
        back->game.reset();
    } else if (how == Gone::kClosed) {
        // The program ends as it does when closed: it leaves the game, and says goodbye.
        first->game->leave();
        first->connection.leave();
        play(*first, kPatience, [&] { return !host.game->holding(); });
        EXPECT_EQ(host.connection.problem(), "partner left");
        noteHeld();
        first.reset();
        join(*back);
    } else {
        // Nothing more of it reaches the host, not even its goodbye.
        relay->cut(true);
        first.reset();
        ASSERT_FALSE(host.game->holding());
        joinDirectly(*back);
        // The host holds the game for the newcomer as soon as it proves the code.
        play(*back, kPatience, [&] { return !host.game->holding(); });
        noteHeld();
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([&] { return back->connection.state() == NetSession::State::kStarted; }, kPatience,
                      [&] { play(*back, 0.02); }))
        << static_cast<int>(back->connection.state()) << " " << back->connection.problem() << " / "
        << static_cast<int>(host.connection.state()) << " " << host.connection.problem();
    ASSERT_NE(back->connection.resumed(), nullptr);
    back->freshSteps = 0;
    back->makeGame(since(start));
    // The game so far ran at once, silently, to where the host held it.
    EXPECT_EQ(back->game->play()->step(), heldAt);
    EXPECT_EQ(back->freshSteps, 0);
    EXPECT_EQ(back->game->match()->hash(), heldHash);
    play(*back, kPatience, [&] { return !host.playing(); });
    ASSERT_TRUE(host.playing());
    play(*back, 2.0);
    ASSERT_TRUE(host.playing() && back->playing()) << host.connection.problem() << " / " << back->connection.problem();
    EXPECT_GT(back->freshSteps, 60);

    host.game->leave();
    play(*back, kPatience, [&] { return back->playing(); });
    ASSERT_EQ(back->game->state(), Session::State::kBroken);
    const Replay& kept = host.recorder.replay();
    const Replay& theirs = back->recorder.replay();
    EXPECT_EQ(kept.seed, theirs.seed);
    EXPECT_TRUE(kept.inputs == theirs.inputs);
    EXPECT_TRUE(kept.end == theirs.end);
    EXPECT_EQ(kept.end.how, Replay::kLeft);
    // Both players' inputs after the comeback are in it.
    int after[2] = {0, 0};
    for (const Replay::Input& input : kept.inputs)
        if (static_cast<std::uint32_t>(input.step) > heldAt + 2) ++after[input.hero];
    EXPECT_GT(after[0], 0);
    EXPECT_GT(after[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ComeBackAfter, testing::Values(Gone::kClosed, Gone::kCut, Gone::kCrashed),
                         [](const testing::TestParamInfo<Gone>& info) {
                             return info.param == Gone::kClosed ? "AProgramClosed"
                                    : info.param == Gone::kCut  ? "ALineCut"
                                                                : "AMachineStoppedDead";
                         });

TEST_F(ComeBack, WithNobodyComingBackTheHostsGameEndsKeptAsLeftWhenThePlayerStopsWaiting) {
    Machine joiner(2);
    join(joiner);
    startGame(joiner);
    play(joiner, 1.0);
    joiner.game->leave();
    joiner.connection.leave();
    play(joiner, kPatience, [&] { return !host.game->holding(); });
    ASSERT_TRUE(host.game->holding());
    // Escape while waiting: the game ends as it did before anyone could come back.
    host.game->leave();
    EXPECT_EQ(host.game->state(), Session::State::kBroken);
    EXPECT_EQ(host.connection.state(), NetSession::State::kEnded);
    EXPECT_EQ(host.connection.problem(), "partner left");
    EXPECT_EQ(host.recorder.replay().end.how, Replay::kLeft);
}

}  // namespace
