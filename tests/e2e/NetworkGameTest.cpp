// Two programs on one machine, each under its own X server, meet over the network on
// 127.0.0.1: the title says how the connection stands, the game starts on both when
// each player holds a start key at their own machine, and a game whose partner goes
// away ends with a word on the title rather than a hang.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"
#include "Picture.h"

namespace {

constexpr int kCentreX = 640;
constexpr int kStatusY = 612;
constexpr int kHintY = 644;
const Screenshot::Rgb kWhite{255, 255, 255};
const Screenshot::Rgb kYellow{255, 255, 0};

// A UDP port free on 127.0.0.1 a moment ago: the system picks it, so parallel runs differ.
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

// Random datagrams, some only a few bytes long, sent at a UDP port on 127.0.0.1.
void sendGarbage(int port, int count, std::mt19937& random) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    for (int i = 0; i < count; ++i) {
        std::vector<unsigned char> bytes(i % 3 == 0 ? random() % 5 : random() % 600);
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
        sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    close(s);
}

ShotTest line(const std::string& text, int y, Screenshot::Rgb colour) {
    const Picture picture = Picture::text(text, 24, colour);
    return [picture, y](const Screenshot& shot) {
        return picture.textAt(shot, kCentreX - picture.width() / 2, y) > 0.9;
    };
}

TEST(NetworkGame, TwoMachinesMeetOnTheTitleAndStartWhenBothHoldStart) {
    const std::string port = std::to_string(freePort());
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.args = {"--host", port};
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    ASSERT_TRUE(waitUntil(host, line("Waiting for a partner on UDP port " + port, kStatusY, kWhite), 20.0))
        << host.errors();
    host.screenshot().save("network-host-waiting");

    GameProcess::Options joining{cabinetProgram().path};
    joining.args = {"--join", "127.0.0.1:" + port};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    const ShotTest ready = line("Hold 1, 2 or Start to begin", kHintY, kYellow);
    ASSERT_TRUE(waitUntil(joiner, ready, 20.0)) << joiner.errors();
    ASSERT_TRUE(waitUntil(host, ready, 20.0)) << host.errors();
    joiner.screenshot().save("network-joiner-partnered");
    // The joiner names the host it reached.
    const Screenshot shot = joiner.screenshot();
    const Picture partner = Picture::text("Partner 127.0.0.1:" + port, 24, kWhite);
    EXPECT_GT(partner.textAt(shot, kCentreX - 220, kStatusY), 0.0);

    // One player holding start is not enough; the partner is told.
    host.focusGame();
    host.hold("1");
    ASSERT_TRUE(waitUntil(joiner, line("Your partner holds start: hold 1, 2 or Start", kHintY, kYellow), 20.0));
    EXPECT_FALSE(Seen::getReady(host.screenshot()));
    joiner.focusGame();
    joiner.hold("2");
    // Each fades out into the game on its own; the second may be there already.
    const ShotTest started = [](const Screenshot& s) { return Seen::getReady(s) || Seen::game(s); };
    EXPECT_TRUE(waitUntil(host, started, 20.0)) << host.errors();
    EXPECT_TRUE(waitUntil(joiner, started, 20.0)) << joiner.errors();
    host.release("1");
    joiner.release("2");
}

TEST(NetworkGame, EscapeOnTheTitleEndsTheConnectionAndThePartnerIsTold) {
    const std::string port = std::to_string(freePort());
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.args = {"--host", port};
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    GameProcess::Options joining{keyboardProgram().path};
    joining.args = {"--join=127.0.0.1:" + port};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    const ShotTest ready = line("Hold 1, 2 or Start to begin", kHintY, kYellow);
    ASSERT_TRUE(waitUntil(host, ready, 20.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, ready, 20.0)) << joiner.errors();

    joiner.focusGame();
    joiner.press("Escape");
    EXPECT_EQ(joiner.waitForExit(10.0), 0) << joiner.errors();
    // The host goes on waiting for another partner and says what became of this one.
    EXPECT_TRUE(waitUntil(host, line("Last partner: partner left", kHintY, Screenshot::Rgb{160, 160, 160}), 20.0))
        << host.errors();
    host.screenshot().save("network-host-partner-left");
    EXPECT_NE(host.errors().find("network game: partner left"), std::string::npos) << host.errors();
}

// About 30 s: both programs start a game, the host's port gets a stream of random
// datagrams while the game runs on, then the joiner dies without a word.
TEST(NetworkGame, RandomPacketsDoNotStopTheGameAndAPartnerGoneQuietSendsTheHostToTheTitle) {
    const std::string port = std::to_string(freePort());
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.args = {"--host", port};
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    GameProcess::Options joining{keyboardProgram().path};
    joining.args = {"--join", "127.0.0.1:" + port};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    const ShotTest ready = line("Hold 1, 2 or Start to begin", kHintY, kYellow);
    ASSERT_TRUE(waitUntil(host, ready, 20.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, ready, 20.0)) << joiner.errors();
    host.focusGame();
    host.hold("2");
    joiner.focusGame();
    joiner.hold("1");
    ASSERT_TRUE(waitUntil(host, Seen::game, 20.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, Seen::game, 20.0)) << joiner.errors();
    host.release("2");
    joiner.release("1");

    // The clock runs on both through a storm of stray datagrams at the host's port.
    Screenshot shot = host.screenshot();
    ASSERT_TRUE(waitUntil(host, [](const Screenshot& s) { return Seen::clock(s) >= 0; }, 10.0, &shot));
    const int before = Seen::clock(shot);
    std::mt19937 random(7);
    for (int burst = 0; burst < 20; ++burst) {
        sendGarbage(std::stoi(port), 50, random);
        sleepFor(0.1);
    }
    ASSERT_TRUE(waitUntil(host, [before](const Screenshot& s) {
        const int now = Seen::clock(s);
        return now >= 0 && now <= before - 3;
    }, 20.0)) << host.errors();
    EXPECT_TRUE(Seen::game(joiner.screenshot()));
    host.screenshot().save("network-game-host");

    // The joiner's machine goes away without a goodbye: after 5 s of silence the host
    // says so on its title.
    joiner.signal(SIGKILL);
    EXPECT_TRUE(waitUntil(host, line("Network game over: connection lost", kStatusY, Screenshot::Rgb{255, 96, 64}),
                          20.0))
        << host.errors();
    host.screenshot().save("network-host-partner-lost");
    EXPECT_NE(host.errors().find("network game: connection lost: nothing heard for 5 s"), std::string::npos)
        << host.errors();
    // The game is kept as far as both machines knew it, as left.
    const std::string replay = host.readFile("last.replay");
    EXPECT_NE(replay.find("\nend "), std::string::npos) << replay.substr(0, 200);
    EXPECT_NE(replay.find(" left "), std::string::npos);
    // Escape on the title still quits.
    host.focusGame();
    host.press("Escape");
    EXPECT_EQ(host.waitForExit(10.0), 0) << host.errors();
}

}  // namespace
