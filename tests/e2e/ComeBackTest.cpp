// A partner gone in the middle of a network game comes back to it, two real programs
// each under its own X server: the joiner's program is closed (SIGTERM) and later
// killed (SIGKILL), and each time started again with the same command; the host's
// game stands still under "waiting for partner to come back N s" meanwhile, the joiner
// comes straight back into the game, and the game goes on to its end on both, with
// one last.replay on both that replays to the same end. About two minutes: a whole
// game of 90 s, and the seconds it is held. And a friend over the internet whose line
// is cut for 20 s (a drop rule on a real router, in network namespaces the test makes)
// joins again from the title once it is whole, and the two go on in one game.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"
#include "NetworkPrograms.h"
#include "Picture.h"
#include "heroinput/StepInputs.h"
#include "net/NetSession.h"
#include "replay/Replay.h"
#include "session/ReplaySession.h"
#include "support/HomeNetwork.h"

namespace {

constexpr int kStatusY = 612;
constexpr int kHintY = 644;
const Screenshot::Rgb kGrey{160, 160, 160};
const Screenshot::Rgb kEnded{255, 96, 64};
// The router's line above the host's lines on its title.
constexpr int kRouterY = 588;
constexpr int kRouterFontSize = 8;
const Screenshot::Rgb kOpened{96, 255, 96};
// How long the friend's line is cut.
constexpr double kCutSeconds = 20.0;

const char* const kCode = "K7QM-4XWZ";
const char* const kCodeSetting = "join_code=K7QM-4XWZ\n";
// A partner may come back for a minute.
constexpr int kComeBackSeconds = NetSession::kComeBackMs / 1000;
// A replay runs on for the pause after the end.
constexpr int kStepsPastTheEnd = 600;

// Each player attacks a few times on their own machine, with their own keys.
void attack(GameProcess& host, GameProcess& joiner) {
    host.focusGame();
    joiner.focusGame();
    for (int i = 0; i < 3; ++i) {
        host.press(keyboardProgram().heroes[0].attack);
        joiner.press(cabinetProgram().heroes[1].attack);
    }
}

// The host holds its game for the partner: the plate counts down from a minute, the
// clock stands still. `clock` gets the clock shown.
void expectHeld(GameProcess& host, int* clock) {
    Screenshot shot = host.screenshot();
    ASSERT_TRUE(waitUntil(host, [](const Screenshot& s) { return waitingSeconds(s) >= 0; }, 20.0, &shot))
        << host.errors();
    const int seconds = waitingSeconds(shot);
    *clock = Seen::clock(shot);
    EXPECT_GE(seconds, kComeBackSeconds - 10);
    ASSERT_GT(*clock, 0);
    const int held = *clock;
    const bool counts = waitUntil(host, [seconds](const Screenshot& s) { const int n = waitingSeconds(s); return n >= 0 && n < seconds; },
                                  5.0, &shot);
    EXPECT_TRUE(counts) << "the seconds left do not count down from " << seconds << ": " << waitingSeconds(shot);
    EXPECT_EQ(Seen::clock(shot), held) << "the game went on without the partner";
}

// The joiner's program came back: it shows the game where the host held it, not a new
// one, and both play on from there.
void expectPlayingOn(GameProcess& host, GameProcess& joiner, int heldAt) {
    Screenshot back = joiner.screenshot();
    ASSERT_TRUE(waitUntil(joiner, [](const Screenshot& s) { return Seen::game(s) && Seen::clock(s) >= 0; }, 30.0, &back))
        << joiner.errors();
    EXPECT_LE(Seen::clock(back), heldAt) << "a new game, not the one held";
    Screenshot going = host.screenshot();
    ASSERT_TRUE(waitUntil(host, [heldAt](const Screenshot& s) {
        const int c = Seen::clock(s);
        return waitingSeconds(s) < 0 && c >= 0 && c < heldAt;
    }, 20.0, &going))
        << host.errors();
    const int there = Seen::clock(joiner.screenshot());
    EXPECT_LE(std::abs(there - Seen::clock(going)), 1) << "the two machines' clocks are " << there << " and "
                                                        << Seen::clock(going);
}

// The game ends on both, and both keep it whole, byte for byte the same (in `kept`).
void expectOneGameToTheEnd(GameProcess& host, GameProcess& joiner, std::string& kept) {
    ASSERT_TRUE(waitUntil(host, Seen::gameOver, 150.0, nullptr, 0.5)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, Seen::gameOver, 20.0, nullptr, 0.5)) << joiner.errors();
    // Written as each machine leaves the game for its end.
    const auto whole = [](const GameProcess& machine) {
        return machine.readFile("last.replay").find("\nend ") != std::string::npos;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(whole(host) && whole(joiner)) && std::chrono::steady_clock::now() < deadline) sleepFor(0.1);
    kept = host.readFile("last.replay");
    ASSERT_TRUE(whole(host)) << kept;
    EXPECT_EQ(kept.find(" left "), std::string::npos) << "kept as left: " << fileLines(kept).back();
    EXPECT_EQ(kept, joiner.readFile("last.replay"));
}

// Played back, the kept game comes to the end it recorded: the replay session the
// program's --replay runs, stepped here at once rather than in 90 s of real time.
void expectReplaysToItsEnd(const std::string& path, Session::State how) {
    Replay replay;
    std::string why;
    ASSERT_TRUE(Replay::load(path, replay, why)) << why;
    ReplaySession played(replay);
    played.begin(0.0);
    const int most = replay.end.step + kStepsPastTheEnd;
    for (int step = 1; step <= most && played.state() == Session::State::kPlaying; ++step)
        played.update(step * StepInputs::kSeconds);
    EXPECT_EQ(played.state(), how);
    EXPECT_TRUE(played.faithful()) << "the replay ended otherwise than " << Replay::describe(replay.end);
}

TEST(ComeBackToANetworkGame, AJoinerClosedThenKilledStartsAgainAndTheGameGoesOnToTheEndOnBoth) {
    const std::string port = std::to_string(freeUdpPort());
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.highscores = kUnbeatableTable;
    hosting.args = {"--host", port};
    hosting.settings = kCodeSetting;
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    GameProcess::Options joining{cabinetProgram().path};
    joining.highscores = kUnbeatableTable;
    joining.args = {"--join", "127.0.0.1:" + port, kCode};
    auto joiner = std::make_unique<GameProcess>(joinDesk, joining);
    ASSERT_TRUE(joiner->waitForWindow()) << joiner->errors();
    startTogether(host, *joiner);
    if (HasFatalFailure()) return;
    attack(host, *joiner);

    // Closed: the program leaves politely, keeping the game as both knew it.
    ASSERT_TRUE(waitUntil(host, [](const Screenshot& s) { const int c = Seen::clock(s); return c >= 0 && c <= 88; },
                          20.0))
        << host.errors();
    joiner->signal(SIGTERM);
    ASSERT_EQ(joiner->waitForExit(10.0), 0) << joiner->errors();
    EXPECT_EQ(sanitizerReport(*joiner), "");
    const std::string leftFirst = joiner->readFile("last.replay");
    EXPECT_NE(leftFirst.find(" left "), std::string::npos) << leftFirst;
    int heldAt = -1;
    expectHeld(host, &heldAt);
    if (HasFatalFailure()) return;
    host.screenshot().save("come-back-host-waiting");

    // The same command again: straight into the game, with nobody pressing start.
    joiner = std::make_unique<GameProcess>(joinDesk, joining);
    ASSERT_TRUE(joiner->waitForWindow()) << joiner->errors();
    expectPlayingOn(host, *joiner, heldAt);
    if (HasFatalFailure()) return;
    joiner->screenshot().save("come-back-joiner-back");
    attack(host, *joiner);

    // Killed: nothing said; the host hears nothing for 5 s, and holds the game again.
    ASSERT_TRUE(waitUntil(host, [heldAt](const Screenshot& s) { const int c = Seen::clock(s); return c >= 0 && c <= heldAt - 3; },
                          20.0))
        << host.errors();
    joiner->signal(SIGKILL);
    joiner->waitForExit(10.0);
    expectHeld(host, &heldAt);
    if (HasFatalFailure()) return;
    joiner = std::make_unique<GameProcess>(joinDesk, joining);
    ASSERT_TRUE(joiner->waitForWindow()) << joiner->errors();
    expectPlayingOn(host, *joiner, heldAt);
    if (HasFatalFailure()) return;
    attack(host, *joiner);

    std::string kept;
    expectOneGameToTheEnd(host, *joiner, kept);
    if (HasFatalFailure()) return;
    // What the closed program kept is the same game, as far as it went.
    const std::vector<std::string> first = fileLines(leftFirst), whole = fileLines(kept);
    ASSERT_GE(first.size(), 3u);
    ASSERT_GE(whole.size(), first.size());
    for (std::size_t i = 0; i + 1 < first.size(); ++i) EXPECT_EQ(first[i], whole[i]) << "line " << i;

    for (GameProcess* machine : {&host, joiner.get()}) {
        machine->closeWindow();
        EXPECT_EQ(machine->waitForExit(), 0) << machine->errors();
        EXPECT_EQ(sanitizerReport(*machine), "");
    }
    expectReplaysToItsEnd(host.workDir() + "/last.replay", Session::State::kFinished);
}

// About 30 s: a friend outside joins the host at home through its router, which
// opened the port by itself; the router then forwards nothing for 20 s. Each machine
// hears nothing for 5 s: the host holds the game, the friend's title offers to join
// again, and Enter there, once the line is whole, brings the friend back into the game.
// Then the host's player leaves: both keep the game to the same step.
TEST(ComeBackToANetworkGame, AFriendWhoseLineWasCutJoinsAgainFromTheTitleAndBothKeepOneGame) {
    const std::string missing = HomeNetwork::cannotRun();
    if (!missing.empty()) GTEST_SKIP() << "no home network to test with: " << missing;
    HomeNetwork network;
    if (!network.ok()) GTEST_SKIP() << network.problem();
    ASSERT_TRUE(network.startDaemon(true, true)) << network.daemonLog();
    Desktop hostDesk, friendDesk;
    ASSERT_TRUE(hostDesk.ok() && friendDesk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.highscores = kUnbeatableTable;
    hosting.args = {"--host"};
    hosting.settings = kCodeSetting;
    hosting.askRouter = true;
    hosting.netns = network.home();
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    ASSERT_TRUE(waitUntil(host, centredLine(std::string("Port 24642 opened on your router: friends join ") +
                                                HomeNetwork::kRouterAddress,
                                            kRouterY, kOpened, kRouterFontSize),
                          20.0))
        << host.errors() << network.daemonLog();
    GameProcess::Options joining{cabinetProgram().path};
    joining.highscores = kUnbeatableTable;
    joining.args = {"--join", HomeNetwork::kRouterAddress, kCode};
    joining.netns = network.outside();
    GameProcess friendAway(friendDesk, joining);
    ASSERT_TRUE(friendAway.waitForWindow()) << friendAway.errors();
    startTogether(host, friendAway);
    if (HasFatalFailure()) return;
    attack(host, friendAway);
    ASSERT_TRUE(waitUntil(host, [](const Screenshot& s) { const int c = Seen::clock(s); return c >= 0 && c <= 88; },
                          20.0))
        << host.errors();

    ASSERT_TRUE(network.cut(true));
    const auto cutAt = std::chrono::steady_clock::now();
    const auto cutFor = [cutAt] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - cutAt).count(); };
    int heldAt = -1;
    expectHeld(host, &heldAt);
    if (HasFatalFailure()) {
        network.cut(false);
        return;
    }
    const std::string lost = "Network game over: connection lost";
    Screenshot title = friendAway.screenshot();
    EXPECT_TRUE(waitUntil(friendAway, centredLine(lost, kStatusY, kEnded), 20.0, &title)) << friendAway.errors();
    EXPECT_TRUE(centredLine("nothing heard for 5 s  Start: go on with the computer  Enter joins again", kHintY, kGrey)(title));
    title.save("come-back-friend-offered");
    // The host waits on, its game standing still, as long as the line is cut.
    while (cutFor() < kCutSeconds) {
        const Screenshot shot = host.screenshot();
        EXPECT_GE(waitingSeconds(shot), 0) << "after " << cutFor() << " s";
        EXPECT_EQ(Seen::clock(shot), heldAt);
        if (HasFailure()) break;
        sleepFor(0.5);
    }
    host.screenshot().save("come-back-host-line-cut");
    ASSERT_TRUE(network.cut(false));
    if (HasFailure()) return;

    ASSERT_TRUE(waitUntil(friendAway, Seen::titleLanded, 20.0));
    friendAway.focusGame();
    friendAway.press("Return");
    expectPlayingOn(host, friendAway, heldAt);
    if (HasFatalFailure()) return;
    attack(host, friendAway);
    ASSERT_TRUE(waitUntil(host, [heldAt](const Screenshot& s) { const int c = Seen::clock(s); return c >= 0 && c <= heldAt - 3; },
                          20.0))
        << host.errors();

    // The host's player leaves: both keep the game to the step the goodbye names.
    host.focusGame();
    host.press("Escape");
    const auto keptLeft = [](const GameProcess& machine) {
        return machine.readFile("last.replay").find(" left ") != std::string::npos;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(keptLeft(host) && keptLeft(friendAway)) && std::chrono::steady_clock::now() < deadline) sleepFor(0.1);
    const std::string kept = host.readFile("last.replay");
    ASSERT_TRUE(keptLeft(host)) << kept;
    EXPECT_EQ(kept, friendAway.readFile("last.replay"));
    expectReplaysToItsEnd(host.workDir() + "/last.replay", Session::State::kLeft);
    for (GameProcess* machine : {&host, &friendAway}) {
        machine->closeWindow();
        EXPECT_EQ(machine->waitForExit(), 0) << machine->errors();
        EXPECT_EQ(sanitizerReport(*machine), "");
    }
}

}  // namespace
