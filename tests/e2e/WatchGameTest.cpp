// Machines watching a network game: two programs play a whole game on 127.0.0.1 while
// three more watch it, each under its own X server.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"
#include "NetworkPrograms.h"

namespace {

constexpr int kHintY = 644;
const Screenshot::Rgb kWhite{255, 255, 255};
const Screenshot::Rgb kGrey{160, 160, 160};
const char* const kCode = "K7QM-4XWZ";
const char* const kCodeSetting = "join_code=K7QM-4XWZ\n";

// The watcher's plate at the bottom's middle, its word 6 below the plate's top.
constexpr int kMarkY = 684;

// Three more machines watch a whole game: two to its end, the third stopped for 10 s in
// the middle (SIGSTOP). The watchers show it marked as watched and keep the players'
// last.replay; the stopped one holds nobody up and finds itself let go.
TEST(WatchGame, WatchersOfAWholeGameKeepThePlayersReplayAndOneStoppedHoldsNobodyUp) {
    const std::string port = std::to_string(freeUdpPort());
    const std::string address = "127.0.0.1:" + port;
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    const Program& program = keyboardProgram();
    GameProcess::Options hosting{program.path};
    hosting.args = {"--host", port};
    hosting.settings = kCodeSetting;
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();

    // Three watchers: two watch to the end, the third is stopped in the middle.
    std::vector<std::unique_ptr<Desktop>> desks;
    std::vector<std::unique_ptr<GameProcess>> watchers;
    for (int i = 0; i < 3; ++i) {
        desks.push_back(std::make_unique<Desktop>());
        ASSERT_TRUE(desks.back()->ok());
        GameProcess::Options watching{program.path};
        watching.args = {"--watch", address, kCode};
        watchers.push_back(std::make_unique<GameProcess>(*desks.back(), watching));
        ASSERT_TRUE(watchers.back()->waitForWindow()) << watchers.back()->errors();
    }
    const ShotTest waiting = centredLine("Waiting for the players' next game. Escape quits", kHintY, kGrey);
    for (auto& w : watchers) ASSERT_TRUE(waitUntil(*w, waiting, 30.0)) << w->errors();
    watchers[0]->screenshot().save("watch-title");

    GameProcess::Options joining{cabinetProgram().path};
    joining.args = {"--join", address, kCode};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    startTogether(host, joiner);
    if (HasFatalFailure()) return;

    // Every watcher shows the game, marked as watched.
    const ShotTest marked = centredLine("WATCHING", kMarkY, kWhite);
    for (auto& w : watchers) {
        ASSERT_TRUE(waitUntil(*w, Seen::game, 20.0)) << w->errors();
        EXPECT_TRUE(waitUntil(*w, marked, 10.0)) << w->errors();
    }
    watchers[0]->screenshot().save("watch-game");

    const Program::Hero& hostHero = program.heroes[0];
    const Program::Hero& joinHero = cabinetProgram().heroes[1];
    for (int round = 0; round < 3; ++round) {
        for (const char* key : {hostHero.right, hostHero.down, hostHero.attack}) host.press(key);
        for (const char* key : {joinHero.left, joinHero.up, joinHero.attack}) joiner.press(key);
    }

    // The third watcher's program stands still for 10 s; the players' clock runs on.
    GameProcess& stopped = *watchers[2];
    const Screenshot before = host.screenshot();
    stopped.signal(SIGSTOP);
    const auto stoppedAt = std::chrono::steady_clock::now();
    for (int round = 0; round < 3; ++round) {
        for (const char* key : {hostHero.left, hostHero.up}) host.press(key);
        for (const char* key : {joinHero.right, joinHero.down}) joiner.press(key);
    }
    // Polled, not slept: until 10 s have passed, the host answering throughout.
    Screenshot during = host.screenshot();
    while (std::chrono::steady_clock::now() - stoppedAt < std::chrono::seconds(10)) during = host.screenshot();
    stopped.signal(SIGCONT);
    // The players' clock ran on through it, about ten of its seconds (a fall may end
    // the game first).
    const int clockBefore = Seen::clock(before), clockAfter = Seen::clock(during);
    if (Seen::game(during)) {
        EXPECT_GE(clockBefore, 0);
        EXPECT_GE(clockAfter, 0);
        EXPECT_LE(clockAfter, clockBefore - 7) << "the players' clock stood still";
    }

    ASSERT_TRUE(waitUntil(host, Seen::gameOver, 120.0, nullptr, 1.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, Seen::gameOver, 20.0, nullptr, 0.5)) << joiner.errors();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(waitUntil(*watchers[i], Seen::gameOver, 20.0, nullptr, 0.5)) << watchers[i]->errors();
    watchers[0]->screenshot().save("watch-game-over");
    const std::string replay = host.readFile("last.replay");
    EXPECT_NE(replay.find("\nend "), std::string::npos);
    EXPECT_EQ(replay, joiner.readFile("last.replay"));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(replay, watchers[i]->readFile("last.replay")) << i;
    // The stopped one was let go: it says so once it runs again.
    EXPECT_NE(stopped.errors().find("network game: connection lost"), std::string::npos) << stopped.errors();

}

}  // namespace
