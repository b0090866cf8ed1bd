// Machines watching a network game: two programs play a whole game on 127.0.0.1 while
// three more watch it, each under its own X server. The watchers show the game with its
// WATCHING plate and keep the players' last.replay; one stopped for 10 s (SIGSTOP) holds
// nobody up and finds itself let go.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"
#include "Picture.h"

namespace {

constexpr int kCentreX = 640;
constexpr int kHintY = 644;
// The watcher's plate at the bottom's middle, its word 6 below the plate's top.
constexpr int kMarkY = 684;
const Screenshot::Rgb kWhite{255, 255, 255};
const Screenshot::Rgb kYellow{255, 255, 0};
const Screenshot::Rgb kGrey{160, 160, 160};
const char* const kCode = "K7QM-4XWZ";
const char* const kCodeSetting = "join_code=K7QM-4XWZ\n";
constexpr int kLineSize = 16;

int freePort() {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

ShotTest line(const std::string& text, int y, Screenshot::Rgb colour) {
    const Picture picture = Picture::text(text, kLineSize, colour);
    return [picture, y](const Screenshot& shot) {
        return picture.textAt(shot, kCentreX - picture.width() / 2, y) > 0.9;
    };
}

// Whether two pictures differ within a box: the clock's plate, say.
bool differ(const Screenshot& a, const Screenshot& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Screenshot::Rgb p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) return true;
        }
    return false;
}

TEST(WatchGame, WatchersOfAWholeGameKeepThePlayersReplayAndOneStoppedHoldsNobodyUp) {
    const std::string port = std::to_string(freePort());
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
    const ShotTest waiting = line("Waiting for the players' next game. Escape quits", kHintY, kGrey);
    for (auto& w : watchers) ASSERT_TRUE(waitUntil(*w, waiting, 30.0)) << w->errors();
    watchers[0]->screenshot().save("watch-title");

    GameProcess::Options joining{cabinetProgram().path};
    joining.args = {"--join", address, kCode};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    const ShotTest ready = line("Hold 1, 2 or Start to begin", kHintY, kYellow);
    ASSERT_TRUE(waitUntil(host, ready, 20.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, ready, 20.0)) << joiner.errors();
    ASSERT_TRUE(waitUntil(host, Seen::titleLanded, 20.0));
    ASSERT_TRUE(waitUntil(joiner, Seen::titleLanded, 20.0));
    host.focusGame();
    host.hold("2");
    joiner.focusGame();
    joiner.hold("1");
    ASSERT_TRUE(waitUntil(host, Seen::game, 20.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, Seen::game, 20.0)) << joiner.errors();
    host.release("2");
    joiner.release("1");

    // Every watcher shows the game, marked as watched.
    const ShotTest marked = line("WATCHING", kMarkY, kWhite);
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
    EXPECT_TRUE(differ(before, during, 560, 14, 720, 74)) << "the host's clock stood still";
    EXPECT_TRUE(Seen::game(during));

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
