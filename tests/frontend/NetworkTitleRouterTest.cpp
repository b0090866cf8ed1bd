#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "frontend/NetworkTitle.h"
#include "net/NetSession.h"
#include "router/RouterPort.h"
#include "support/ScriptedWay.h"

namespace {

// The host's title line on its router, for what the router answered; a friend's --join
// without a port reaches 24642, so any other port is part of the address to type.
TEST(NetworkTitleRouter, TheLineSaysWhatTheRouterDidAndTheAddressAFriendTypes) {
    NetSession session;
    NetSession::Settings hosting;
    hosting.address = "127.0.0.1";
    hosting.port = 0;
    hosting.version = "1";
    std::string why;
    ASSERT_TRUE(session.open(hosting, why)) << why;
    // Port 0 lets the system pick a free port, so the number expected in the refusal line is known
    // only after open.
    const std::string here = std::to_string(session.port());
    const struct {
        bool opens;
        int outsidePort;
        std::string line;
    } cases[] = {
        {true, 24642, "Port 24642 opened on your router: friends join 198.51.100.20"},
        {true, 24650, "Port 24650 opened on your router: friends join 198.51.100.20:24650"},
        {false, 0, "Your router did not open the port: forward UDP " + here + " to this machine, or play on one network"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = std::make_shared<ScriptedWay::Script>();
        script->opens = c.opens;
        script->outsidePort = c.outsidePort;
        RouterPort router;
        RouterPort::Ways ways;
        ways.push_back(std::make_unique<ScriptedWay>("scripted", script));
        RouterPort::Plan plan;
        plan.port = session.port();
        router.open(plan, std::move(ways));
        Game::NetworkTitle title(session);
        EXPECT_EQ(title.routerLine(), "") << "no router asked";
        title.router = &router;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The answer comes while this thread sleeps. After ten seconds the wait ends anyway and
        // the comparison below fails with the line as it stands.
        while (router.answer().state == RouterPort::State::kAsking && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(title.routerLine(), c.line);
    }
}

}  // namespace
