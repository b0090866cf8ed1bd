// The network title's lines: the join code shown and typed, and lines that fit the screen.
#include <gtest/gtest.h>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "FrontendRig.h"
#include "engine/Assets.h"
#include "frontend/NetworkTitle.h"
#include "net/NetSession.h"
#include "support/Canvas.h"

namespace {

// Settings for either end on the loopback address. A host asks for port 0, gets a free one from
// the system and must be asked for it with port(). A joiner gets 24642, which the typing test
// expects in its prompt; the watcher test replaces it with its host's real port.
NetSession::Settings settingsFor(NetSession::Role role, const std::string& code) {
    NetSession::Settings settings;
    settings.role = role;
    settings.address = "127.0.0.1";
    settings.localAddress = "127.0.0.1";
    settings.port = role == NetSession::Role::kHost ? 0 : 24642;
    settings.version = "1";
    settings.code = code;
    return settings;
}

class NetworkTitleLines : public FrontendRig {};

TEST_F(NetworkTitleLines, TheHostShowsItsCodeBesideItsPort) {
    NetSession host;
    std::string why;
    ASSERT_TRUE(host.open(settingsFor(NetSession::Role::kHost, "k7qm4xwz"), why)) << why;
    Game::NetworkTitle title(host);
    EXPECT_EQ(title.statusLine(), "Waiting on UDP port " + std::to_string(host.port()) + ", join code K7QM-4XWZ");
}

TEST_F(NetworkTitleLines, TheJoinerTypesTheCodeAndJoinsOnEnter) {
    NetSession joiner;
    std::string why;
    ASSERT_TRUE(joiner.open(settingsFor(NetSession::Role::kJoin, ""), why)) << why;
    Game::NetworkTitle title(joiner);
    const std::string asked = "Join code for 127.0.0.1:24642: ";
    // With no code in the settings the session waits for one to be typed, and the blanks show its
    // length, two groups of four.
    EXPECT_EQ(title.statusLine(), asked + "____-____");
    // Letters and digits of the code in either case; others, and a ninth, are not taken.
    for (char c : std::string("k7q0M-4x")) title.type(c, 0);
    // Of "k7q0M-4x" the 0 and the dash are dropped, which leaves six of the eight characters.
    EXPECT_EQ(title.statusLine(), asked + "K7QM-4X__");
    title.type(0, ALLEGRO_KEY_ENTER);
    EXPECT_EQ(joiner.state(), NetSession::State::kCode) << "not yet whole";
    title.type(0, ALLEGRO_KEY_BACKSPACE);
    // Backspace took the X and left K7QM4; X, W and Z fill the last three places and A is the
    // ninth, not taken.
    for (char c : std::string("XWZA")) title.type(c, 0);
    EXPECT_EQ(title.statusLine(), asked + "K7QM-4XWZ");
    title.type(0, ALLEGRO_KEY_ENTER);
    EXPECT_EQ(joiner.state(), NetSession::State::kConnecting);
    EXPECT_EQ(joiner.joinCode(), "K7QM4XWZ");
}

// A watcher's title: who it watches while it waits for the players' next game, and
// after the host went, the way to watch again.
TEST_F(NetworkTitleLines, AWatcherWaitsForTheNextGameAndMayWatchAgainAfterTheHostWent) {
    auto host = std::make_unique<NetSession>();
    std::string why;
    ASSERT_TRUE(host->open(settingsFor(NetSession::Role::kHost, "k7qm4xwz"), why)) << why;
    NetSession watcher;
    NetSession::Settings watching = settingsFor(NetSession::Role::kJoin, "K7QM-4XWZ");
    watching.port = host->port();
    watching.watch = true;
    ASSERT_TRUE(watcher.open(watching, why)) << why;
    Game::NetworkTitle title(watcher);
    // Turns both ends until `done` holds, for at least ten seconds before giving up. The watcher
    // is never serviced here directly, only through title.update(). The host is skipped once it is
    // reset, so the same helper also serves the wait for its loss.
    const auto pump = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            if (host) host->service();
            title.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(pump([&] { return watcher.state() == NetSession::State::kPartnered; }));
    const std::string at = "127.0.0.1:" + std::to_string(host->port());
    // rfind from position 0 tests for a prefix; the round trip time that follows differs from run
    // to run.
    EXPECT_EQ(title.statusLine().rfind("Watching " + at + "   round trip ", 0), 0u) << title.statusLine();
    EXPECT_EQ(title.hintLine(), "Waiting for the players' next game. Escape quits");
    // The start keys hold nothing for the players.
    Command start;
    start.kind = Command::kStartDown;
    start.player = 0;
    title.hear(start);
    const int dropped = host->dropped();
    // There is no event to wait for when nothing should arrive, so a hundred turns give a message
    // time to reach the host. One would show either as a ready partner or as a higher dropped()
    // count.
    for (int i = 0; i < 100; ++i) {
        host->service();
        title.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(host->partnerReady());
    EXPECT_EQ(host->dropped(), dropped);
    host.reset();
    ASSERT_TRUE(pump([&] { return watcher.state() == NetSession::State::kEnded; }));
    EXPECT_EQ(title.statusLine(), "Network game over: the host went");
    EXPECT_EQ(title.hintLine(), "Enter watches again, Escape quits");
}

// A line far wider than the screen is narrowed to it, every part still drawn.
TEST_F(NetworkTitleLines, ALongLineIsNarrowedToTheScreenNotCut) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is missing";
    ALLEGRO_FONT* font = nullptr;
    ASSERT_NE(Assets::load(font, Assets::kFontPath, 24), nullptr);
    Canvas canvas;
    const std::string line = "Network game over: the two games came apart at step 123456 " + std::string(40, 'W');
    // The test proves nothing unless the line is too wide at its natural size.
    ASSERT_GT(al_get_text_width(font, line.c_str()), 1280);
    Game::NetworkTitle::drawFitted(font, al_map_rgb(255, 255, 255), 600, line);
    // These starting values lie outside the picture on the wrong sides, so a canvas left black
    // fails the last two checks.
    int left = 1280, right = -1;
    for (int y = 600; y < 600 + al_get_font_line_height(font); ++y)
        for (int x = 0; x < 1280; ++x)
            if (!canvas.isBlack(x, y)) left = std::min(left, x), right = std::max(right, x);
    // Within the margins, and reaching nearly to both.
    EXPECT_GE(left, 8);
    EXPECT_LE(right, 1280 - 8);
    EXPECT_LT(left, 40);
    EXPECT_GT(right, 1280 - 40);
}

}  // namespace
