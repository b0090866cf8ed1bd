// Two programs on one machine, each under its own X server, meet over the network on
// 127.0.0.1: the host shows its join code, the joiner types it or gives it on the
// command line and a wrong one is refused, the title says how the connection stands, the game starts on both when
// each player holds a start key at their own machine, a whole game ends with each
// player's initials in both tables, a partner of another version is refused, and a
// game whose partner goes away ends with a word on the title rather than a hang.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"
#include "NetworkPrograms.h"
#include "Picture.h"
#include "net/Message.h"
#include "net/NetSession.h"
#include "system/Options.h"

namespace {

constexpr int kCentreX = 640;
constexpr int kStatusY = 612;
constexpr int kHintY = 644;
const Screenshot::Rgb kWhite{255, 255, 255};
const Screenshot::Rgb kYellow{255, 255, 0};
const Screenshot::Rgb kGrey{160, 160, 160};
const Screenshot::Rgb kGreen{0, 255, 0};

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

// A standing join code, from the host's settings file, that the joiner gives after --join.
const char* const kCode = "K7QM-4XWZ";
const char* const kCodeSetting = "join_code=K7QM-4XWZ\n";

// The code a host made for its hosting, as it tells it on the standard error.
std::string toldCode(const GameProcess& host) {
    const std::string errors = host.errors();
    const std::size_t at = errors.find("join code ");
    return at == std::string::npos ? std::string() : errors.substr(at + 10, 9);
}

// The new row of a table whose other rows beat any game: names of the last row end at
// x 480 (player 1's) and start at x 800 (player 2's), the text 12 below the row.
constexpr int kNamesEnd = 480;
constexpr int kNamesStart = 800;
constexpr int kLastRowTextY = 112 + 84 * 4 + 24;
const char* const kHighTable =
    "ROB MIA 0 2 99999\n"
    "KIT JON 1 0 99998\n"
    "ELI SAM 2 1 99997\n"
    "ZOE TED 0 1 99996\n"
    "AAA BBB 0 2 -5\n";

// The file's class code for a hero class: the file puts the Rogue at 1 and the Mage at 2.
int fileClass(int heroClass) { return heroClass == 1 ? 2 : heroClass == 2 ? 1 : heroClass; }

ShotTest initials(const std::string& letters, bool firstPlayer) {
    const Picture picture = Picture::text(letters, 32, kGreen);
    return [picture, firstPlayer](const Screenshot& shot) {
        return picture.textAt(shot, firstPlayer ? kNamesEnd - picture.width() : kNamesStart, kLastRowTextY) > 0.9;
    };
}

TEST(NetworkGame, TwoMachinesMeetOnTheTitleAndStartWhenBothHoldStart) {
    const std::string port = std::to_string(freeUdpPort());
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.args = {"--host", port};
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    // A fresh code for this hosting, beside the port.
    const std::string code = toldCode(host);
    ASSERT_EQ(code.size(), 9u) << host.errors();
    ASSERT_TRUE(waitUntil(host, centredLine("Waiting on UDP port " + port + ", join code " + code, kStatusY, kWhite),
                          20.0))
        << host.errors();
    host.screenshot().save("network-host-waiting");

    // Without a code on the command line, the joiner's player types it on the title.
    GameProcess::Options joining{cabinetProgram().path};
    joining.args = {"--join", "127.0.0.1:" + port};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    ASSERT_TRUE(waitUntil(joiner, centredLine("Join code for 127.0.0.1:" + port + ": ____-____", kStatusY, kWhite), 20.0))
        << joiner.errors();
    ASSERT_TRUE(waitUntil(joiner, Seen::titleLanded, 20.0));
    joiner.focusGame();
    for (char c : code)
        if (c != '-') joiner.press(std::string(1, static_cast<char>(std::tolower(c))));
    ASSERT_TRUE(waitUntil(joiner, centredLine("Join code for 127.0.0.1:" + port + ": " + code, kStatusY, kWhite), 20.0));
    joiner.press("Return");
    const ShotTest ready = centredLine("Hold 1, 2 or Start to begin", kHintY, kYellow);
    ASSERT_TRUE(waitUntil(joiner, ready, 20.0)) << joiner.errors();
    ASSERT_TRUE(waitUntil(host, ready, 20.0)) << host.errors();
    joiner.screenshot().save("network-joiner-partnered");
    // The joiner names the host it reached.
    const Screenshot shot = joiner.screenshot();
    const Picture partner = Picture::text("Partner 127.0.0.1:" + port, kNetworkLineSize, kWhite);
    EXPECT_GT(partner.textAt(shot, kCentreX - 220, kStatusY), 0.0);

    // One player holding start is not enough; the partner is told.
    host.focusGame();
    host.hold("1");
    ASSERT_TRUE(waitUntil(joiner, centredLine("Your partner holds start: hold 1, 2 or Start", kHintY, kYellow), 20.0));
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
    const std::string port = std::to_string(freeUdpPort());
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.args = {"--host", port};
    hosting.settings = kCodeSetting;
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    // A wrong code is refused on the joiner's title; the host waits on.
    {
        GameProcess::Options wrong{keyboardProgram().path};
        wrong.args = {"--join", "127.0.0.1:" + port, "K7QM-4XWY"};
        GameProcess guesser(joinDesk, wrong);
        ASSERT_TRUE(guesser.waitForWindow()) << guesser.errors();
        EXPECT_TRUE(waitUntil(guesser, centredLine("Network game over: wrong join code", kStatusY, Screenshot::Rgb{255, 96, 64}),
                              20.0))
            << guesser.errors();
        guesser.screenshot().save("network-joiner-wrong-code");
        EXPECT_TRUE(waitUntil(host, centredLine("Last partner: a machine gave a wrong join code", kHintY, kGrey), 20.0))
            << host.errors();
        guesser.signal(SIGKILL);
        guesser.waitForExit(10.0);
    }
    GameProcess::Options joining{keyboardProgram().path};
    joining.args = {"--join=127.0.0.1:" + port, kCode};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    const ShotTest ready = centredLine("Hold 1, 2 or Start to begin", kHintY, kYellow);
    ASSERT_TRUE(waitUntil(host, ready, 20.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, ready, 20.0)) << joiner.errors();
    // Keys count once the title has faded in.
    ASSERT_TRUE(waitUntil(joiner, Seen::titleLanded, 20.0));

    joiner.focusGame();
    joiner.press("Escape");
    EXPECT_EQ(joiner.waitForExit(10.0), 0) << joiner.errors();
    // The host goes on waiting for another partner and says what became of this one.
    EXPECT_TRUE(waitUntil(host, centredLine("Last partner: partner left", kHintY, kGrey), 20.0))
        << host.errors();
    host.screenshot().save("network-host-partner-left");
    EXPECT_NE(host.errors().find("network game: partner left"), std::string::npos) << host.errors();
}

// About two minutes: a whole game of 90 s on two machines, from both titles to both
// tables. The host's player spells CBZ with player 1's keys of the keyboard build, the
// joiner's ZDA with player 2's keys of the cabinet build; each table takes CBZ ZDA.
TEST(NetworkGame, AWholeGameEndsOnBothAndEachTableTakesBothPlayersInitials) {
    const std::string port = std::to_string(freeUdpPort());
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    const Program& hostProgram = keyboardProgram();
    const Program& joinProgram = cabinetProgram();
    GameProcess::Options hosting{hostProgram.path};
    hosting.highscores = kHighTable;
    hosting.args = {"--host", port};
    hosting.settings = kCodeSetting;
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    GameProcess::Options joining{joinProgram.path};
    joining.highscores = kHighTable;
    joining.args = {"--join", "127.0.0.1:" + port, kCode};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    const auto started = std::chrono::steady_clock::now();
    startTogether(host, joiner);
    if (HasFatalFailure()) return;
    const Screenshot first = host.screenshot();
    const int classes[2] = {Seen::heroClass(first, 0), Seen::heroClass(first, 1)};
    ASSERT_GE(classes[0], 0);
    ASSERT_GE(classes[1], 0);
    EXPECT_EQ(Seen::heroClass(joiner.screenshot(), 0), classes[0]);
    EXPECT_EQ(Seen::heroClass(joiner.screenshot(), 1), classes[1]);

    // Each player steers their own hero a little, with their own keys.
    const Program::Hero& hostHero = hostProgram.heroes[0];
    const Program::Hero& joinHero = joinProgram.heroes[1];
    for (int round = 0; round < 4; ++round) {
        for (const char* key : {hostHero.right, hostHero.down, hostHero.attack}) host.press(key);
        for (const char* key : {joinHero.left, joinHero.up, joinHero.attack}) joiner.press(key);
    }

    // The clock runs out (or a hero falls first): game over on both.
    ASSERT_TRUE(waitUntil(host, Seen::gameOver, 120.0, nullptr, 1.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, Seen::gameOver, 20.0, nullptr, 0.5)) << joiner.errors();
    // Keys count once the fade-in is over.
    ASSERT_TRUE(waitUntilStill(host, 0, 0, 1280, 720, 10.0));
    ASSERT_TRUE(waitUntilStill(joiner, 0, 0, 1280, 720, 10.0));
    EXPECT_TRUE(Seen::congratulations(host.screenshot()));
    EXPECT_TRUE(Seen::congratulations(joiner.screenshot()));

    const Program::Initials& hostKeys = hostProgram.players[0];
    const Program::Initials& joinKeys = joinProgram.players[1];
    host.focusGame();
    for (const char* key : {hostKeys.next, hostKeys.next, hostKeys.forward, hostKeys.next, hostKeys.forward,
                            hostKeys.previous, hostKeys.forward})
        host.press(key);
    joiner.focusGame();
    for (const char* key : {joinKeys.forward, joinKeys.back, joinKeys.previous, joinKeys.forward, joinKeys.next,
                            joinKeys.next, joinKeys.next, joinKeys.forward, joinKeys.forward})
        joiner.press(key);
    // Each machine shows both: its own as typed, the partner's as they came.
    for (GameProcess* machine : {&host, &joiner}) {
        EXPECT_TRUE(waitUntil(*machine, initials("CBZ", true), 10.0)) << machine->errors();
        EXPECT_TRUE(waitUntil(*machine, initials("ZDA", false), 10.0)) << machine->errors();
    }
    host.screenshot().save("network-host-initials");
    joiner.screenshot().save("network-joiner-initials");

    // A forward key leaves for the partnered title; each table has saved the row.
    host.press(hostKeys.forward);
    joiner.press(joinKeys.forward);
    const ShotTest ready = centredLine("Hold 1, 2 or Start to begin", kHintY, kYellow);
    EXPECT_TRUE(waitUntil(host, ready, 20.0)) << host.errors();
    EXPECT_TRUE(waitUntil(joiner, ready, 20.0)) << joiner.errors();
    for (GameProcess* machine : {&host, &joiner}) {
        const std::vector<std::string> saved = fileLines(machine->readFile("highscores"));
        ASSERT_EQ(saved.size(), 5u) << machine->readFile("highscores");
        EXPECT_EQ(saved[3], "ZOE TED 0 1 99996");
        std::vector<std::string> row;
        ASSERT_TRUE(wellFormedScoreLine(saved[4], &row)) << saved[4];
        EXPECT_EQ(row[0], "CBZ");
        EXPECT_EQ(row[1], "ZDA");
        EXPECT_EQ(row[2], std::to_string(fileClass(classes[0])));
        EXPECT_EQ(row[3], std::to_string(fileClass(classes[1])));
        EXPECT_GE(std::stoi(row[4]), 0);
    }
    EXPECT_EQ(host.readFile("highscores"), joiner.readFile("highscores"));
    const std::string replay = host.readFile("last.replay");
    EXPECT_NE(replay.find("\nend "), std::string::npos);
    EXPECT_EQ(replay, joiner.readFile("last.replay"));
    std::printf("a whole network game, from both titles back to both: %.0f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

    ASSERT_TRUE(waitUntil(host, Seen::titleLanded, 20.0));
    ASSERT_TRUE(waitUntil(joiner, Seen::titleLanded, 20.0));
    host.focusGame();
    host.press("Escape");
    EXPECT_EQ(host.waitForExit(10.0), 0) << host.errors();
    joiner.focusGame();
    joiner.press("Escape");
    EXPECT_EQ(joiner.waitForExit(10.0), 0) << joiner.errors();
}

// A few seconds: a partner of another version, made of the game's own network session,
// is refused; the host's title and the partner both name both versions.
TEST(NetworkGame, APartnerOfAnotherVersionIsRefusedNamingBothVersions) {
    const std::string port = std::to_string(freeUdpPort());
    Desktop desk;
    ASSERT_TRUE(desk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.args = {"--host", port};
    hosting.settings = kCodeSetting;
    GameProcess host(desk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    const std::string waiting = "Waiting on UDP port " + port + ", join code " + kCode;
    ASSERT_TRUE(waitUntil(host, centredLine(waiting, kStatusY, kWhite), 20.0)) << host.errors();

    const std::string ours = Options::gameVersion();
    const std::string theirs = "0.9.7";
    NetSession stranger;
    NetSession::Settings joining;
    joining.role = NetSession::Role::kJoin;
    joining.address = "127.0.0.1";
    joining.localAddress = "127.0.0.1";
    joining.port = std::stoi(port);
    joining.version = theirs;
    joining.code = kCode;
    std::string why;
    ASSERT_TRUE(stranger.open(joining, why)) << why;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stranger.state() != NetSession::State::kEnded && std::chrono::steady_clock::now() < deadline) {
        stranger.service();
        sleepFor(0.01);
    }
    const auto differ = [](const std::string& partner, const std::string& here) {
        return "versions differ: partner " + partner + ", here " + here;
    };
    EXPECT_EQ(stranger.problem(), differ(ours, theirs));

    // The host refused this partner, not the hosting: it waits on and says why.
    // Whole, versions and all: "Last partner: " goes only where it would not fit.
    const std::string whole = "Last partner: " + differ(theirs, ours);
    const std::string told = Picture::text(whole, kNetworkLineSize, kGrey).width() <= 1280 - 32 ? whole : differ(theirs, ours);
    EXPECT_LE(Picture::text(told, kNetworkLineSize, kGrey).width(), 1280);
    EXPECT_TRUE(waitUntil(host, centredLine(told, kHintY, kGrey), 20.0)) << host.errors();
    EXPECT_TRUE(centredLine(waiting, kStatusY, kWhite)(host.screenshot()));
    host.screenshot().save("network-host-refused-version");
    EXPECT_NE(host.errors().find("network game: " + differ(theirs, ours)), std::string::npos) << host.errors();
    // Keys count once the title has faded in.
    ASSERT_TRUE(waitUntil(host, Seen::titleLanded, 20.0));
    host.focusGame();
    host.press("Escape");
    EXPECT_EQ(host.waitForExit(10.0), 0) << host.errors();
}

// About 30 s: both programs start a game, the host's port gets a stream of random
// datagrams while the game runs on, then the joiner dies without a word.
TEST(NetworkGame, RandomPacketsDoNotStopTheGameAndAPartnerGoneQuietIsWaitedForUntilTheHostGivesUp) {
    const std::string port = std::to_string(freeUdpPort());
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.args = {"--host", port};
    hosting.settings = kCodeSetting;
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    GameProcess::Options joining{keyboardProgram().path};
    joining.args = {"--join", "127.0.0.1:" + port, kCode};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    startTogether(host, joiner);
    if (HasFatalFailure()) return;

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
    // holds the game for it to come back; Escape stops waiting, and the title says what
    // happened, offers to go on with the computer, and hosts again. With the offer
    // "Last partner: " no longer fits before it.
    joiner.signal(SIGKILL);
    Screenshot held = host.screenshot();
    const bool waited = waitUntil(host, heldForPartner, 20.0, &held);
    held.save("network-host-holds-the-game");
    ASSERT_TRUE(waited) << host.errors();
    host.focusGame();
    host.press("Escape");
    const std::string lost = "connection lost: nothing heard for 5 s  Start: go on with the computer";
    EXPECT_TRUE(waitUntil(host, centredLine(lost, kHintY, kGrey), 20.0)) << host.errors();
    EXPECT_TRUE(waitUntil(host, centredLine("Waiting on UDP port " + port + ", join code " + kCode, kStatusY, kWhite), 20.0));
    host.screenshot().save("network-host-partner-lost");
    EXPECT_NE(host.errors().find("network game: connection lost: nothing heard for 5 s"), std::string::npos)
        << host.errors();
    // The game is kept as far as both machines knew it, as left.
    const std::string replay = host.readFile("last.replay");
    EXPECT_NE(replay.find("\nend "), std::string::npos) << replay.substr(0, 200);
    EXPECT_NE(replay.find(" left "), std::string::npos);
    // Escape on the title still quits, once it has faded in.
    ASSERT_TRUE(waitUntil(host, Seen::titleLanded, 20.0));
    host.focusGame();
    host.press("Escape");
    EXPECT_EQ(host.waitForExit(10.0), 0) << host.errors();
}

// The partner leaves in the middle of a game: the host's title offers to go on with
// the computer, and a start key takes the game up where it stood, the partner's hero
// walking by itself.
TEST(NetworkGame, AGameThePartnerLeftGoesOnWithTheComputerWhenThePlayerWants) {
    const std::string port = std::to_string(freeUdpPort());
    Desktop hostDesk, joinDesk;
    ASSERT_TRUE(hostDesk.ok() && joinDesk.ok());
    GameProcess::Options hosting{keyboardProgram().path};
    hosting.highscores = kHighTable;
    hosting.args = {"--host", port};
    hosting.settings = kCodeSetting;
    GameProcess host(hostDesk, hosting);
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    GameProcess::Options joining{cabinetProgram().path};
    joining.highscores = kHighTable;
    joining.args = {"--join", "127.0.0.1:" + port, kCode};
    GameProcess joiner(joinDesk, joining);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.errors();
    startTogether(host, joiner);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitUntil(host, [](const Screenshot& s) { const int c = Seen::clock(s); return c >= 0 && c <= 88; },
                          20.0))
        << host.errors();
    joiner.focusGame();
    joiner.press("Escape");
    // The host holds the game for the partner to come back, until its player stops waiting.
    ASSERT_TRUE(waitUntil(host, heldForPartner, 20.0)) << host.errors();
    host.focusGame();
    host.press("Escape");
    const ShotTest offered = centredLine("Last partner: partner left  Start: go on with the computer", kHintY, kGrey);
    Screenshot last = host.screenshot();
    const bool offer = waitUntil(host, offered, 20.0, &last);
    last.save("network-carry-on-offered");
    ASSERT_TRUE(offer) << host.errors();
    ASSERT_TRUE(waitUntil(host, Seen::titleLanded, 20.0));
    host.focusGame();
    host.hold("1");
    ASSERT_TRUE(waitUntil(host, Seen::game, 20.0, &last)) << host.errors();
    host.release("1");
    const int partnersHero = Seen::heroClass(last, 1);
    ASSERT_GE(partnersHero, 0);
    Seen::Spot start{false, 0, 0}, now{false, 0, 0};
    ASSERT_TRUE(waitUntil(host, [&](const Screenshot& s) { return (start = Seen::heroSprite(s, partnersHero)).found; },
                          10.0, &last));
    const bool walked = waitUntil(
        host,
        [&](const Screenshot& s) {
            now = Seen::heroSprite(s, partnersHero);
            return now.found && std::hypot(now.x - start.x, now.y - start.y) > 40.0;
        },
        20.0, &last);
    last.save("network-carried-on");
    EXPECT_TRUE(walked) << "the partner's hero stood still";
    host.press("Escape");
    EXPECT_TRUE(waitUntil(host, Seen::titleLanded, 20.0)) << host.errors();
    host.closeWindow();
    EXPECT_EQ(host.waitForExit(), 0) << host.errors();
    EXPECT_EQ(sanitizerReport(host), "");
}

}  // namespace
