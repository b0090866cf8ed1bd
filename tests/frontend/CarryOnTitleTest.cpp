// The title of a network game whose partner left: its line offers to go on with the
// computer while no new partner is there, and a start key takes the offer up; a joiner's
// also offers to join the host again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendRig.h"
#include "engine/ScreenId.h"
#include "frontend/NetworkTitle.h"
#include "frontend/TitleScreen.h"
#include "net/NetSession.h"
#include "support/Polling.h"

namespace {

class CarryOnTitle : public FrontendRig {
protected:
    void SetUp() override {
        FrontendRig::SetUp();
        NetSession::Settings hosting;
        hosting.address = "127.0.0.1";
        hosting.port = 0;
        hosting.version = "1";
        std::string why;
        ASSERT_TRUE(session.open(hosting, why)) << why;
        network = std::make_unique<Game::NetworkTitle>(session);
        network->canCarryOn = [this] { return offered; };
        title.network = network.get();
        title.choosePlayers = [this](int players) { chosen.push_back(players); };
        enter(Game::kTitleScreen, &title);
        tick(kFadeSteps);
    }
    void TearDown() override {
        title.network = nullptr;
        FrontendRig::TearDown();
    }

    NetSession session;
    std::unique_ptr<Game::NetworkTitle> network;
    Game::TitleScreen title;
    bool offered = false;
    std::vector<int> chosen;
};

TEST_F(CarryOnTitle, TheLineOffersItOnlyWhenTheLeftGameMayGoOn) {
    EXPECT_EQ(network->hintLine().find(Game::NetworkTitle::kCarryOnHint), std::string::npos);
    offered = true;
    EXPECT_NE(network->hintLine().find(Game::NetworkTitle::kCarryOnHint), std::string::npos);
}

TEST_F(CarryOnTitle, AStartKeyTakesTheOfferUpAndTheGameFollows) {
    keyDown(ALLEGRO_KEY_1);
    tick();
    EXPECT_FALSE(title.starting) << "nothing offered: a start key alone waits for a partner";
    keyUp(ALLEGRO_KEY_1);
    offered = true;
    keyDown(ALLEGRO_KEY_2);
    tick();
    EXPECT_TRUE(title.starting);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], Game::TitleScreen::kCarryOn);
    tick(kFadeSteps + 1);
    EXPECT_EQ(engine->currentScreen, Game::kGameScreen) << "straight into the game, as a network game goes";
}

// The host may hold the game for a joiner cut off from it: the joiner is told Enter joins
// again, whether or not it is offered to go on alone.
TEST_F(CarryOnTitle, AJoinerWhoseSessionEndedIsToldEnterJoinsAgainBesideTheOffer) {
    NetSession joiner;
    NetSession::Settings joining;
    joining.role = NetSession::Role::kJoin;
    joining.address = "127.0.0.1";
    joining.localAddress = "127.0.0.1";
    joining.port = session.port();
    joining.code = session.joinCode();
    // Refused at once by a host of another version: ended, as a lost line ends it.
    joining.version = "2";
    std::string why;
    ASSERT_TRUE(joiner.open(joining, why)) << why;
    ASSERT_TRUE(until([&] { return joiner.state() == NetSession::State::kEnded; }, 10.0, [&] {
        session.service();
        joiner.service();
    }));
    Game::NetworkTitle joinerTitle(joiner);
    for (const bool offer : {false, true}) {
        SCOPED_TRACE(offer ? "offered to go on alone" : "not offered");
        joinerTitle.canCarryOn = [offer] { return offer; };
        const std::string hint = joinerTitle.hintLine();
        EXPECT_NE(hint.find(Game::NetworkTitle::kJoinAgainHint), std::string::npos) << hint;
        EXPECT_EQ(hint.find(Game::NetworkTitle::kCarryOnHint) != std::string::npos, offer) << hint;
    }
    // The host's own title never offers to join.
    offered = true;
    EXPECT_EQ(network->hintLine().find(Game::NetworkTitle::kJoinAgainHint), std::string::npos) << network->hintLine();
}

}  // namespace
