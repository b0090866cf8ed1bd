// Machines that watch a network game: over real ENet connections on 127.0.0.1, in real
// time (or a clock run faster on every machine alike). Watchers keep the game the
// players keep, one coming in late catches up, a fifth is turned away, one that stops
// answering is let go without holding up the players, and what a watcher may not say
// is dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/NetSession.h"
#include "replay/ReplayRecorder.h"
#include "session/LocalSeat.h"
#include "session/NetworkSession.h"
#include "session/PartnerSeat.h"
#include "session/WatchSession.h"
#include "support/NetworkPlayer.h"
#include "support/Polling.h"
#include "support/RawPartner.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPatience = 10.0;
constexpr std::uint32_t kTimeoutMs = 3000;
const char* const kVersion = "1.0.0";

double since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

using Player = NetworkPlayer;

// A watcher's machine, as `--watch 127.0.0.1:PORT CODE` makes one: its title starts the
// watching game once the host's game is on.
struct Watcher {
    NetSession connection;
    std::unique_ptr<WatchSession> game;
    ReplayRecorder recorder{{}};
    int freshSteps = 0;

    void open(int port, const std::string& code) {
        NetSession::Settings settings;
        settings.role = NetSession::Role::kJoin;
        settings.watch = true;
        settings.address = "127.0.0.1";
        settings.port = port;
        settings.code = code;
        settings.version = kVersion;
        settings.timeoutMs = kTimeoutMs;
        std::string why;
        ASSERT_TRUE(connection.open(settings, why)) << why;
    }
    void frame(double now) {
        if (!game && connection.state() == NetSession::State::kStarted) {
            game = std::make_unique<WatchSession>(connection);
            game->recorder = &recorder;
            game->freshStep = [this](const Match&) { ++freshSteps; };
            game->begin(now);
        }
        if (game) game->update(now);
        else connection.service();
    }
    bool watching() const {
        return game && (game->state() == Session::State::kPlaying || game->state() == Session::State::kWaiting);
    }
};

void expectSameGame(const Replay& players, const Replay& theirs, const char* who) {
    SCOPED_TRACE(who);
    EXPECT_EQ(players.seed, theirs.seed);
    EXPECT_EQ(players.classes[0], theirs.classes[0]);
    EXPECT_EQ(players.classes[1], theirs.classes[1]);
    EXPECT_TRUE(players.inputs == theirs.inputs) << players.inputs.size() << " inputs against " << theirs.inputs.size();
    EXPECT_TRUE(players.end == theirs.end) << Replay::describe(players.end) << " against " << Replay::describe(theirs.end);
}

class Watch : public testing::Test {
protected:
    void SetUp() override {
        start = Clock::now();
        NetSession::Settings hosting;
        hosting.role = NetSession::Role::kHost;
        hosting.address = "127.0.0.1";
        hosting.port = 0;
        hosting.version = kVersion;
        hosting.newSeed = [] { return 777u; };
        hosting.timeoutMs = kTimeoutMs;
        std::string why;
        ASSERT_TRUE(host.connection.open(hosting, why)) << why;
    }
    void join() {
        NetSession::Settings joining;
        joining.role = NetSession::Role::kJoin;
        joining.address = "127.0.0.1";
        joining.port = host.connection.port();
        joining.code = host.connection.joinCode();
        joining.version = kVersion;
        joining.timeoutMs = kTimeoutMs;
        std::string why;
        ASSERT_TRUE(joiner.connection.open(joining, why)) << why;
    }
    Watcher& watcher() {
        watchers.push_back(std::make_unique<Watcher>());
        watchers.back()->open(host.connection.port(), host.connection.joinCode());
        return *watchers.back();
    }
    // The game's time: the wall's, `pace` times faster on every machine alike.
    double now() const { return since(start) * pace; }
    // Every machine at 60 frames a second while `more` holds, for `seconds` at most;
    // the watchers in `stopped` are not serviced (their program stands still).
    bool play(double seconds, const std::function<bool()>& more, const std::vector<Watcher*>& stopped = {}) {
        const Clock::time_point from = Clock::now();
        double next = 0.0;
        const auto running = [&](const Watcher& w) {
            return std::find(stopped.begin(), stopped.end(), &w) == stopped.end();
        };
        return until([&] { return !more(); }, seconds, [&] {
            host.connection.service();
            joiner.connection.service();
            for (auto& w : watchers)
                if (running(*w)) w->connection.service();
            if (since(from) < next) return;
            next += 1.0 / 60.0;
            host.frame(now());
            joiner.frame(now());
            for (auto& w : watchers)
                if (running(*w)) w->frame(now());
        });
    }
    void playFor(double seconds, const std::vector<Watcher*>& stopped = {}) {
        play(seconds, [] { return true; }, stopped);
    }
    bool partnered(NetSession& connection) {
        return play(kPatience, [&] { return connection.state() != NetSession::State::kPartnered; });
    }
    void startGame() {
        ASSERT_TRUE(partnered(joiner.connection));
        host.connection.setReady(true);
        joiner.connection.setReady(true);
        ASSERT_TRUE(play(kPatience, [&] { return host.connection.state() != NetSession::State::kStarted ||
                                                 joiner.connection.state() != NetSession::State::kStarted; }));
        host.makeGame(now());
        joiner.makeGame(now());
    }
    bool allWatchersDone() {
        return play(kPatience, [&] {
            for (auto& w : watchers)
                if (!w->game || w->watching()) return true;
            return false;
        });
    }

    Clock::time_point start;
    double pace = 1.0;
    Player host{1}, joiner{2};
    std::vector<std::unique_ptr<Watcher>> watchers;
};

// The players leave after a few seconds: the host by Escape, or the joiner with nobody
// coming back before the host stops waiting. Watchers keep the game where both players did.
class WatchALeftGame : public Watch, public testing::WithParamInterface<bool> {};

TEST_P(WatchALeftGame, TwoWatchersKeepTheGameThePlayersKeep) {
    const bool hostLeaves = GetParam();
    Watcher& first = watcher();
    Watcher& second = watcher();
    Watcher& early = watcher();
    join();
    ASSERT_TRUE(partnered(first.connection));
    ASSERT_TRUE(partnered(second.connection));
    ASSERT_TRUE(partnered(early.connection));
    startGame();
    playFor(3.0);
    ASSERT_TRUE(host.playing() && joiner.playing());
    ASSERT_TRUE(first.watching() && second.watching() && early.watching());
    EXPECT_EQ(host.connection.watcherCount(), 3u);
    // A watcher leaving keeps the game as far as it watched it, as left, and is let go.
    early.game->leave();
    const Replay partial = early.recorder.replay();
    EXPECT_EQ(partial.end.how, Replay::kLeft);
    EXPECT_GT(partial.end.step, 60);
    ASSERT_TRUE(play(kPatience, [&] { return host.connection.watcherCount() != 2u; }));
    if (hostLeaves) {
        host.game->leave();
    } else {
        joiner.game->leave();
        joiner.connection.leave();
        ASSERT_TRUE(play(kPatience, [&] { return !host.game->holding(); }));
        // Held, the watchers simply wait, connected.
        playFor(1.0);
        EXPECT_TRUE(first.watching() && second.watching());
        EXPECT_EQ(host.connection.watcherCount(), 2u);
        host.game->leave();
    }
    ASSERT_TRUE(play(kPatience, [&] { return joiner.playing(); }));
    ASSERT_TRUE(allWatchersDone());
    const Replay& kept = host.recorder.replay();
    EXPECT_EQ(kept.end.how, Replay::kLeft);
    EXPECT_GT(kept.inputs.size(), 10u);
    expectSameGame(kept, joiner.recorder.replay(), "joiner");
    std::vector<Replay::Input> watched;
    for (const Replay::Input& input : kept.inputs)
        if (input.step < partial.end.step) watched.push_back(input);
    EXPECT_TRUE(watched == partial.inputs) << "what the early watcher kept is the players' game so far";
    for (auto& w : watchers) {
        EXPECT_EQ(w->game->state(), Session::State::kLeft);
        if (w.get() == &early) continue;
        EXPECT_FALSE(w->game->result().points < 0);
        EXPECT_TRUE(w->game->result().replayed);
        expectSameGame(kept, w->recorder.replay(), "watcher");
    }
    // Watchers stay for the next game when the host hosts again.
    host.connection.again();
    playFor(0.5);
    EXPECT_EQ(host.connection.watcherCount(), 2u);
    EXPECT_EQ(first.connection.state(), NetSession::State::kStarted);
    first.connection.backToTitle();
    EXPECT_EQ(first.connection.state(), NetSession::State::kPartnered);
}

INSTANTIATE_TEST_SUITE_P(Ways, WatchALeftGame, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "TheHostLeaves" : "TheJoinerGoesForGood";
                         });

TEST_F(Watch, AWholeGameRunFasterThanTheWallIsKeptWholeByItsWatcher) {
    // Every machine's clock runs alike, four times the wall's: the game's 90 s in about 25.
    pace = 4.0;
    Watcher& only = watcher();
    join();
    ASSERT_TRUE(partnered(only.connection));
    startGame();
    ASSERT_TRUE(play(60.0, [&] { return host.playing() || joiner.playing(); }));
    ASSERT_EQ(host.game->state(), Session::State::kFinished) << host.connection.problem();
    ASSERT_TRUE(allWatchersDone());
    EXPECT_EQ(only.game->state(), Session::State::kFinished);
    const Replay& kept = host.recorder.replay();
    EXPECT_NE(kept.end.how, Replay::kLeft);
    expectSameGame(kept, joiner.recorder.replay(), "joiner");
    expectSameGame(kept, only.recorder.replay(), "watcher");
    EXPECT_EQ(only.game->result().points, host.game->result().points);
}

TEST_F(Watch, AWatcherComingInDuringTheGameCatchesUpSilentlyThenWatchesWithSounds) {
    join();
    startGame();
    playFor(4.0);
    ASSERT_TRUE(host.playing());
    Watcher& late = watcher();
    ASSERT_TRUE(play(kPatience, [&] { return !late.game; }))
        << static_cast<int>(late.connection.state()) << " " << late.connection.problem() << ", host "
        << host.connection.watcherCount() << " watching, " << host.connection.turnedAway() << " turned away";
    // The game so far ran at once, without a sound, to a few steps behind the host's history.
    EXPECT_TRUE(late.watching());
    EXPECT_LT(late.freshSteps, 30);
    EXPECT_GT(late.game->match()->steps, 120);
    EXPECT_LE(late.game->behind(), 3 * WatchSession::kInHand);
    playFor(2.0);
    EXPECT_GT(late.freshSteps, 60);
    host.game->leave();
    ASSERT_TRUE(allWatchersDone());
    expectSameGame(host.recorder.replay(), late.recorder.replay(), "watcher");
}

TEST_F(Watch, AFifthWatcherIsTurnedAwayAndAPartnerStillComes) {
    // One after another: each stretches the code, a slow step under the sanitizers.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(partnered(watcher().connection)) << i;
    Watcher& fifth = watcher();
    ASSERT_TRUE(play(kPatience, [&] { return fifth.connection.state() != NetSession::State::kEnded; }));
    EXPECT_EQ(fifth.connection.problem(), "the game has four watchers already")
        << host.connection.turnedAway() << " turned away, " << host.connection.dropped() << " dropped, host: " << host.connection.problem();
    EXPECT_EQ(host.connection.watcherCount(), 4u);
    join();
    startGame();
    EXPECT_EQ(joiner.connection.localHero(), 1);
    // A watcher leaving is let go at once.
    for (auto& w : watchers)
        if (w->connection.state() != NetSession::State::kEnded) {
            w->connection.leave();
            break;
        }
    EXPECT_TRUE(play(kPatience, [&] { return host.connection.watcherCount() != 3u; }));
    EXPECT_EQ(host.connection.watchersLetGo(), 0);
}

TEST_F(Watch, AWatcherThatStopsChangesNothingForThePlayers) {
    Watcher& stopped = watcher();
    Watcher& going = watcher();
    join();
    ASSERT_TRUE(partnered(stopped.connection));
    startGame();
    playFor(1.0);
    ASSERT_TRUE(stopped.watching() && going.watching());
    const int before = host.game->match()->steps;
    const double from = now();
    playFor(10.0, {&stopped});
    const int ran = host.game->match()->steps - before;
    // Never held up: a stall for the watcher would leave most of these steps unrun.
    EXPECT_GT(ran, static_cast<int>((now() - from) * 60.0 / 2)) << ran;
    EXPECT_TRUE(host.playing() && joiner.playing());
    EXPECT_EQ(host.connection.watcherCount(), 1u);
    EXPECT_EQ(host.connection.watchersLetGo(), 1);
    // Come back to life, the stopped one finds itself let go.
    playFor(0.5);
    EXPECT_TRUE(play(kPatience, [&] { return stopped.connection.state() != NetSession::State::kEnded; }));
    host.game->leave();
    ASSERT_TRUE(play(kPatience, [&] { return joiner.playing() || going.watching(); }));
    expectSameGame(host.recorder.replay(), joiner.recorder.replay(), "joiner");
    expectSameGame(host.recorder.replay(), going.recorder.replay(), "watcher");
}

TEST_F(Watch, WhatAWatcherMayNotSayIsDroppedAndCounted) {
    RawPartner raw(host.connection.port());
    raw.watch = true;
    ASSERT_TRUE(until([&] { return raw.connected(); }, kPatience, [&] { raw.pump(); host.connection.service(); }));
    raw.greet(kVersion, host.connection.joinCode());
    ASSERT_TRUE(until([&] { return raw.accepted(); }, kPatience, [&] { raw.pump(); host.connection.service(); }));
    ASSERT_EQ(host.connection.watcherCount(), 1u);
    const int before = host.connection.dropped();
    Message ready, pause, hash, alive;
    ready.kind = Message::kReady;
    ready.held = true;
    pause.kind = Message::kPause;
    pause.held = true;
    hash.kind = Message::kHash;
    alive.kind = Message::kAlive;
    // A player's words, sealed or not, a forgery, and a genuine Alive that counts.
    raw.sendSealed(ready, 0);
    raw.sendSealed(pause, 0);
    raw.sendSealed(hash, 2);
    raw.sendPlain(ready);
    raw.sendBytes(std::vector<std::uint8_t>(40, 0x5A), 2, false);
    raw.sendSealed(alive, 2);
    ASSERT_TRUE(until([&] { return host.connection.dropped() >= before + 5; }, kPatience,
                      [&] { raw.pump(); host.connection.service(); }));
    for (int i = 0; i < 20; ++i) {
        raw.pump();
        host.connection.service();
    }
    EXPECT_EQ(host.connection.dropped(), before + 5);
    // The host neither takes it for a partner nor lets a player's word through.
    EXPECT_EQ(host.connection.state(), NetSession::State::kWaiting);
    EXPECT_FALSE(host.connection.partnerReady());
    EXPECT_EQ(host.connection.watcherCount(), 1u);
}

}  // namespace
