// A host at home behind a real router (Debian's miniupnpd on nftables, in network
// namespaces the test makes) opens its port by itself, and a friend outside joins at
// the address the host's title shows; with the router's daemon stopped the host says
// the port is not open and the friend cannot join.
#include <gtest/gtest.h>

#include <string>

#include "Desktop.h"
#include "Journey.h"
#include "NetworkPrograms.h"
#include "Picture.h"
#include "support/HomeNetwork.h"

namespace {

constexpr int kStatusY = 612;
constexpr int kHintY = 644;
constexpr int kRouterY = 588;
constexpr int kRouterFontSize = 8;
const Screenshot::Rgb kOpened{96, 255, 96};
const Screenshot::Rgb kNotOpened{255, 160, 64};
const Screenshot::Rgb kYellow{255, 255, 0};
const Screenshot::Rgb kEnded{255, 96, 64};
const std::string kPort = "24642";

// The word after `words` in what a program told its standard error, or "".
std::string toldAfter(const GameProcess& game, const std::string& words) {
    const std::string errors = game.errors();
    const std::size_t at = errors.find(words);
    if (at == std::string::npos) return "";
    const std::size_t from = at + words.size();
    return errors.substr(from, errors.find_first_of(" \n", from) - from);
}

class OpenPort : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = HomeNetwork::cannotRun();
        if (!missing.empty()) GTEST_SKIP() << "no home network to test with: " << missing;
        network = std::make_unique<HomeNetwork>();
        // Namespaces without links or nftables in this kernel are a machine that cannot run it.
        if (!network->ok()) GTEST_SKIP() << network->problem();
    }
    GameProcess::Options hosting() const {
        GameProcess::Options options{keyboardProgram().path};
        options.args = {"--host"};
        options.askRouter = true;
        options.netns = network->home();
        return options;
    }
    GameProcess::Options joining(const std::string& address, const std::string& code) const {
        GameProcess::Options options{cabinetProgram().path};
        options.args = {"--join", address, code};
        options.netns = network->outside();
        return options;
    }

    std::unique_ptr<HomeNetwork> network;
};

TEST_F(OpenPort, TheHostsRouterOpensThePortAndAFriendOutsideJoinsAtTheAddressTheTitleShows) {
    ASSERT_TRUE(network->startDaemon(true, true)) << network->daemonLog();
    Desktop hostDesk, friendDesk;
    ASSERT_TRUE(hostDesk.ok() && friendDesk.ok());
    GameProcess host(hostDesk, hosting());
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    const std::string opened = "Port " + kPort + " opened on your router: friends join ";
    ASSERT_TRUE(waitUntil(host, centredLine(opened + HomeNetwork::kRouterAddress, kRouterY, kOpened, kRouterFontSize), 20.0))
        << host.errors() << network->daemonLog();
    host.screenshot().save("open-port-opened");
    EXPECT_TRUE(network->forwards(24642));

    // The friend types what the host was told: the router's address and the join code.
    const std::string address = toldAfter(host, "friends join ");
    EXPECT_EQ(address, HomeNetwork::kRouterAddress) << host.errors();
    const std::string code = toldAfter(host, "join code ");
    ASSERT_FALSE(code.empty()) << host.errors();
    GameProcess friendAway(friendDesk, joining(address, code));
    ASSERT_TRUE(friendAway.waitForWindow()) << friendAway.errors();
    const ShotTest ready = centredLine("Hold 1, 2 or Start to begin", kHintY, kYellow);
    EXPECT_TRUE(waitUntil(friendAway, ready, 20.0)) << friendAway.errors();
    EXPECT_TRUE(waitUntil(host, ready, 20.0)) << host.errors();
    friendAway.screenshot().save("open-port-friend-partnered");

    // Escape on the title ends hosting, and the router forwards the port no more.
    ASSERT_TRUE(waitUntil(host, Seen::titleLanded, 20.0));
    host.focusGame();
    host.press("Escape");
    EXPECT_EQ(host.waitForExit(10.0), 0) << host.errors();
    EXPECT_FALSE(network->forwards(24642)) << network->daemonLog();
}

TEST_F(OpenPort, WithTheRoutersDaemonStoppedTheHostSaysThePortIsNotOpenAndTheFriendCannotJoin) {
    ASSERT_TRUE(network->startDaemon(true, true)) << network->daemonLog();
    network->stopDaemon();
    Desktop hostDesk, friendDesk;
    ASSERT_TRUE(hostDesk.ok() && friendDesk.ok());
    GameProcess host(hostDesk, hosting());
    ASSERT_TRUE(host.waitForWindow()) << host.errors();
    const std::string notOpened =
        "Your router did not open the port: forward UDP " + kPort + " to this machine, or play on one network";
    ASSERT_TRUE(waitUntil(host, centredLine(notOpened, kRouterY, kNotOpened, kRouterFontSize), 20.0)) << host.errors();
    host.screenshot().save("open-port-not-opened");

    const std::string code = toldAfter(host, "join code ");
    ASSERT_FALSE(code.empty()) << host.errors();
    GameProcess friendAway(friendDesk, joining(HomeNetwork::kRouterAddress, code));
    ASSERT_TRUE(friendAway.waitForWindow()) << friendAway.errors();
    EXPECT_TRUE(waitUntil(friendAway,
                          centredLine(std::string("Network game over: cannot reach ") + HomeNetwork::kRouterAddress + ":" + kPort,
                               kStatusY, kEnded),
                          20.0))
        << friendAway.errors();
    EXPECT_NE(host.errors().find(notOpened), std::string::npos) << host.errors();
}

}  // namespace
