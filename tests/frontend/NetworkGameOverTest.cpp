// The game-over screen of a network game: the local player types their own initials
// with any keys of the layout, the partner's arrive over a real connection on
// 127.0.0.1, and the row keeps both in the usual order.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "FrontendRig.h"
#include "engine/ScreenId.h"
#include "frontend/GameOverScreen.h"
#include "heroes/Player.h"
#include "input/InitialsLayout.h"
#include "net/NetSession.h"

namespace {

// Already a full table. A result of 45 points belongs at index 1, between 50 and 40, and pushes
// ANN BEN out.
const std::string kFiveRows = "ROB MIA 0 2 50\nKIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\nANN BEN 1 2 10\n";

// Runs `pump` until `done` holds or a loaded machine's patience ran out.
bool until(const std::function<bool()>& done, const std::function<void()>& pump) {
    // The pump runs before the first check, so a condition that needs one more step is not missed.
    // After ten seconds the result is false, which makes the caller's assertion fail instead of
    // hanging.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class NetworkGameOver : public FrontendRig {
protected:
    // The two machines' sessions, their game started; `local` is the one on screen.
    void connect(int localHero) {
        host = std::make_unique<NetSession>();
        joiner = std::make_unique<NetSession>();
        NetSession::Settings hosting;
        hosting.address = "127.0.0.1";
        hosting.port = 0;
        hosting.version = "1";
        std::string why;
        ASSERT_TRUE(host->open(hosting, why)) << why;
        NetSession::Settings joining = hosting;
        joining.role = NetSession::Role::kJoin;
        joining.code = host->joinCode();
        joining.port = host->port();
        joining.localAddress = "127.0.0.1";
        ASSERT_TRUE(joiner->open(joining, why)) << why;
        // Held until the sessions are partnered, when holding start is heard.
        ASSERT_TRUE(until([this] { return host->state() == NetSession::State::kStarted &&
                                          joiner->state() == NetSession::State::kStarted; },
                          [this] {
                              host->service();
                              joiner->service();
                              host->setReady(true);
                              joiner->setReady(true);
                          }));
        local = localHero == 0 ? host.get() : joiner.get();
        partner = localHero == 0 ? joiner.get() : host.get();
    }
    void begin() {
        // The game behind the screen is over on both machines, as its session tells them.
        host->gameOver();
        joiner->gameOver();
        TemporaryDirectory::write("highscores", kFiveRows);
        screen = std::make_unique<Game::GameOverScreen>(InitialsLayout::keyboard());
        screen->network = local;
        screen->result.points = 45;
        screen->result.classes[0] = Player::kWarrior;
        screen->result.classes[1] = Player::kMage;
        enter(Game::kGameOverScreen, screen.get());
        tick(kFadeSteps);
    }
    void type(std::initializer_list<int> keys) {
        for (int key : keys) keyDown(key);
    }
    // Ticks the screen while the partner's machine keeps its session going.
    bool tickUntil(const std::function<bool()>& done) {
        return until(done, [this] {
            partner->service();
            tick();
        });
    }
    const Score& row(int i) const { return screen->table.scores.at(i); }

    TemporaryDirectory dir;
    // Declared before the screen, so they are destroyed after it and its network pointer stays
    // valid while it is torn down.
    std::unique_ptr<NetSession> host, joiner;
    NetSession* local = nullptr;
    NetSession* partner = nullptr;
    std::unique_ptr<Game::GameOverScreen> screen;
};

TEST_F(NetworkGameOver, EachPlayerTypesTheirOwnInitialsAndTheRowKeepsBothInOrder) {
    const int D = ALLEGRO_KEY_D, R = ALLEGRO_KEY_R, Rt = ALLEGRO_KEY_RIGHT, I = ALLEGRO_KEY_I;
    for (int localHero : {0, 1}) {
        SCOPED_TRACE(localHero);
        TemporaryDirectory fresh;
        connect(localHero);
        begin();
        ASSERT_EQ(screen->newRow, 1);
        // Either key set of the layout steers the local player's own name.
        type({D, R, Rt, Rt, I, R});
        // The column follows the hero and not the machine: the joiner's own name goes second even
        // on its own screen.
        const std::string own = localHero == 0 ? row(1).player1Name : row(1).player2Name;
        EXPECT_EQ(own, "BCA");
        EXPECT_EQ(localHero == 0 ? row(1).player2Name : row(1).player1Name, "AAA") << "the partner's is theirs";
        // Three characters without a terminator, hence the explicit length when the string is
        // built.
        char sent[3];
        ASSERT_TRUE(until([&] { return partner->partnerInitials(sent); }, [&] {
            partner->service();
            tick();
        }));
        EXPECT_EQ(std::string(sent, 3), "BCA");

        // The partner is a bare session with no screen of its own, so the test sends its initials
        // directly.
        const char theirs[3] = {'X', 'Y', 'Z'};
        partner->sendInitials(theirs);
        ASSERT_TRUE(tickUntil([&] { return screen->cursor1 == Game::GameOverScreen::kConfirmed &&
                                           screen->cursor2 == Game::GameOverScreen::kConfirmed; }));
        // With both names confirmed, one more press leaves for the title. The file is compared
        // only after that screen is reached.
        type({R});
        ASSERT_TRUE(tickUntil([&] { return engine->currentScreen == Game::kTitleScreen; }));
        const std::string saved = localHero == 0 ? "BCA XYZ 0 2 45\n" : "XYZ BCA 0 2 45\n";
        EXPECT_EQ(TemporaryDirectory::read("highscores"),
                  "ROB MIA 0 2 50\n" + saved + "KIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\n");
    }
}

// D and R leave the local name at BAA with the second letter still open, and the partner has sent
// nothing, so its name stays AAA. The row is saved in that state.
TEST_F(NetworkGameOver, APartnerLeavingSendsTheScreenToTheTitleKeepingTheRowAsItStands) {
    connect(0);
    begin();
    type({ALLEGRO_KEY_D, ALLEGRO_KEY_R});
    partner->leave();
    ASSERT_TRUE(tickUntil([&] { return engine->currentScreen == Game::kTitleScreen; }));
    EXPECT_EQ(local->problem(), "partner left");
    EXPECT_EQ(TemporaryDirectory::read("highscores"),
              "ROB MIA 0 2 50\nBAA AAA 0 2 45\nKIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\n");
}

}  // namespace
