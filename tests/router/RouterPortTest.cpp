/*
 * Exercises RouterPort, which asks a router to open a port, first against scripted ways and then
 * against a real daemon. In the scripted tests a shared Script sets how the router behaves and
 * counts what was asked, opened and closed, and the test reads RouterPort's side through answer().
 * Since open() returns while the asking still goes on, tests wait with eventually() before they
 * compare. The daemon tests run RouterPort in a forked child; its answer comes back as one line
 * over a pipe, and closing a second pipe tells it to stop.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "router/RouterPort.h"
#include "support/HomeNetwork.h"
#include "support/ScriptedWay.h"

namespace {

using State = RouterPort::State;
using namespace std::chrono_literals;

// Polls until `condition` holds or the deadline passes.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds within = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    // The condition is tried before the clock is looked at, so it is checked at least once however
    // short the wait.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(RouterPort, OnlyAnAddressFriendsOnTheInternetReachCounts) {
    const struct {
        const char* address;
        bool reachable;
    } cases[] = {
        {"198.51.100.20", true},   {"8.8.4.4", true},         {"192.0.3.7", true},     {"172.32.0.1", true},
        {"100.128.0.1", true},     {"223.255.255.254", true}, {"10.1.2.3", false},     {"172.16.0.1", false},
        {"172.31.255.255", false}, {"192.168.1.1", false},    {"100.64.0.1", false},   {"100.127.255.255", false},
        {"127.0.0.1", false},      {"169.254.3.4", false},    {"0.0.0.0", false},      {"224.0.0.1", false},
        {"255.255.255.255", false}, {"", false},              {"1.2.3", false},        {"1.2.3.4 ", false},
        {"01.2.3.4", false},       {"1.2.3.256", false},      {"::1", false},          {"router", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RouterPort::reachable(c.address), c.reachable) << c.address;
}

using Script = ScriptedWay::Script;

// The times are cut to fractions of a second so that deadlines and renewals fall well inside the
// 10 s that eventually() waits.
RouterPort::Plan quickPlan() {
    RouterPort::Plan plan;
    plan.port = 24642;
    plan.answerWithin = 100ms;
    plan.closeWithin = 1s;
    plan.shortestRenewal = 20ms;
    return plan;
}

// Asks the port afresh on each poll, so it can also wait for a state that follows another, such as
// kNotOpened turning into kOpened.
bool answered(const RouterPort& port, State state) {
    return eventually([&] { return port.answer().state == state; });
}

TEST(RouterPort, EachWayIsTriedInTurnUntilOneOpensAPortFriendsCanReach) {
    struct Case {
        const char* name;
        bool firstOpens;
        const char* firstAddress;
        bool secondOpens;
        State state;
        const char* protocol;
        // Each fragment is searched for on its own, so neither their order nor the text between
        // them is fixed; an empty list checks nothing.
        std::vector<const char*> why;
    };
    const Case cases[] = {
        {"the first opens", true, "198.51.100.20", true, State::kOpened, "first", {}},
        {"the second opens", false, "198.51.100.20", true, State::kOpened, "second", {}},
        {"neither opens", false, "198.51.100.20", false, State::kNotOpened, "", {"first: refused", "second: refused"}},
        {"the first is behind another router", true, "10.0.0.2", false, State::kNotOpened, "",
         {"first: its address 10.0.0.2 is not on the internet", "second: refused"}},
        {"the first says nonsense", true, "1.2.3.4<script>", true, State::kOpened, "second", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test keeps its own share of each script because the port owns the ways, and the
        // counts are still read after the port is gone.
        auto first = std::make_shared<Script>();
        auto second = std::make_shared<Script>();
        first->opens = c.firstOpens;
        first->address = c.firstAddress;
        second->opens = c.secondOpens;
        {
            // The port lives in an inner block so that its destructor has run before the opened
            // and closed counts are compared below.
            RouterPort port;
            EXPECT_EQ(port.answer().state, State::kOff);
            RouterPort::Ways ways;
            ways.push_back(std::make_unique<ScriptedWay>("first", first));
            ways.push_back(std::make_unique<ScriptedWay>("second", second));
            port.open(quickPlan(), std::move(ways));
            ASSERT_TRUE(eventually([&] { return port.answer().state != State::kAsking; }));
            // Copied once, so that all the checks below look at the same answer.
            const RouterPort::Answer answer = port.answer();
            EXPECT_EQ(answer.state, c.state);
            EXPECT_EQ(answer.protocol, c.protocol);
            for (const char* part : c.why) EXPECT_NE(answer.why.find(part), std::string::npos) << answer.why;
            if (c.state == State::kOpened) {
                // The second script's address is never set here, so the row where the second opens
                // relies on the Script default being this address.
                EXPECT_EQ(answer.address, "198.51.100.20");
                EXPECT_EQ(answer.port, 24642);
            }
            // A port no friend can reach is taken back at once.
            if (c.firstOpens && c.protocol[0] != 'f') {
                // Checked without waiting: the close must be done by the time the state leaves
                // kAsking. The row behind another router gets here as well, as its protocol is
                // empty and so does not start with 'f'.
                EXPECT_EQ(first->count(&Script::closed), 1);
            }
            // An 'f' means the first way won, and then the second must not be asked at all; in the
            // other rows it is asked exactly once.
            EXPECT_EQ(second->count(&Script::asked), c.protocol[0] == 'f' ? 0 : 1);
        }
        // Whatever opened is taken back when hosting ends, once.
        EXPECT_EQ(first->count(&Script::closed), first->count(&Script::opened));
        EXPECT_EQ(second->count(&Script::closed), second->count(&Script::opened));
    }
}

TEST(RouterPort, ARouterSlowerThanTheDeadlineIsTakenAsNotOpenedUntilItAnswers) {
    auto router = std::make_shared<Script>();
    router->holds = true;
    RouterPort port;
    RouterPort::Ways ways;
    ways.push_back(std::make_unique<ScriptedWay>("slow", router));
    port.open(quickPlan(), std::move(ways));
    // The script holds its reply, so it is the 100 ms of answerWithin that brings this state
    // about, not a refusal.
    ASSERT_TRUE(answered(port, State::kNotOpened));
    EXPECT_NE(port.answer().why.find("no answer"), std::string::npos) << port.answer().why;
    EXPECT_EQ(router->count(&Script::opened), 0) << "the router is still being asked";
    // Fields are written directly before open(); once the way is in use, changes go through set().
    // The late reply must then lead to kOpened without a second open().
    router->set([](Script& s) { s.holds = false; });
    ASSERT_TRUE(answered(port, State::kOpened));
}

TEST(RouterPort, HostingThatEndsWhileTheRouterIsAskedTakesThePortBackAsSoonAsItOpens) {
    auto router = std::make_shared<Script>();
    router->holds = true;
    RouterPort port;
    RouterPort::Ways ways;
    ways.push_back(std::make_unique<ScriptedWay>("slow", router));
    port.open(quickPlan(), std::move(ways));
    // Without this wait release() could come before the way was asked, and there would be no
    // opening under way to take back.
    ASSERT_TRUE(eventually([&] { return router->count(&Script::asked) == 1; }));
    port.release();
    router->set([](Script& s) { s.holds = false; });
    EXPECT_TRUE(eventually([&] { return router->count(&Script::closed) == 1; }));
    EXPECT_NE(port.answer().state, State::kOpened);
}

TEST(RouterPort, TheLeaseIsRenewedWhileHostingAndAPortTheRouterDropsIsSaid) {
    auto router = std::make_shared<Script>();
    router->leaseSeconds = 1;
    RouterPort port;
    RouterPort::Ways ways;
    ways.push_back(std::make_unique<ScriptedWay>("leasing", router));
    port.open(quickPlan(), std::move(ways));
    ASSERT_TRUE(answered(port, State::kOpened));
    // A renewal counts as another opening, so three means the first one and at least two renewals.
    EXPECT_TRUE(eventually([&] { return router->count(&Script::opened) >= 3; }));
    // The next renewal is refused, which is how the port learns of the loss. It must keep trying
    // afterwards, because opening works again below with no new call to open().
    router->set([](Script& s) { s.opens = false; });
    ASSERT_TRUE(answered(port, State::kNotOpened));
    EXPECT_NE(port.answer().why.find("leasing: the router stopped holding the port"), std::string::npos)
        << port.answer().why;
    router->set([](Script& s) { s.opens = true; });
    EXPECT_TRUE(answered(port, State::kOpened));
}

// The real thing: Debian's miniupnpd on a router in network namespaces, asked by the
// game's own ways from a host in the home namespace: a process of its own, which tells
// the test what the router answered, then hosts until the test ends it.
class HostAtHome {
public:
    // Both pipes are made before the fork so that each process inherits them and then closes the
    // two ends it does not use.
    HostAtHome(const std::string& space, const RouterPort::Plan& plan) {
        if (pipe(toTest) != 0 || pipe(fromTest) != 0) return;
        child = HomeNetwork::forkInside(space, [this, plan] {
            close(toTest[0]);
            // If the child kept this write end, its read below would never see end of file when
            // the test closes its own, and hosting would not end.
            close(fromTest[1]);
            {
                // Scoped so that the destructor takes the port back before "ended" is said; end()
                // relies on that order.
                RouterPort router;
                router.open(plan);
                while (router.answer().state == State::kAsking) std::this_thread::sleep_for(5ms);
                const RouterPort::Answer a = router.answer();
                // One line of five fields parted by tabs, in the order answer() returns them; the
                // newline is what completes it for line().
                say((a.state == State::kOpened ? "opened\t" : "not opened\t") + a.address + "\t" +
                    std::to_string(a.port) + "\t" + a.protocol + "\t" + a.why + "\n");
                // Hosts until the test closes its end.
                char byte;
                // Nothing is ever written to this pipe: read() blocks while hosting and returns 0
                // once the test's end is closed.
                while (read(fromTest[0], &byte, 1) > 0) {
                }
            }
            say("ended\n");
            return 0;
        });
        // With the test's copy closed, a child that dies gives end of file, so line() returns at
        // once and does not sit out its time.
        close(toTest[1]);
        close(fromTest[0]);
    }
    // A host still running at this moment, as when a test failed before end(), is killed and
    // reaped. After a successful end() the child is already reaped, so waitpid() does not return 0
    // and no signal is sent.
    ~HostAtHome() {
        close(toTest[0]);
        if (fromTest[1] >= 0) close(fromTest[1]);
        if (child > 0 && waitpid(child, nullptr, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    HostAtHome(const HostAtHome&) = delete;
    HostAtHome& operator=(const HostAtHome&) = delete;

    // The router's answer as the host heard it: state, address, port, protocol and why.
    std::vector<std::string> answer() { return fields(line(10s)); }
    // Ends hosting; true once the host said it took the port back and ended well.
    bool end() {
        // Closing the pipe is the signal to stop. Call answer() first, or the line read here would
        // be the answer and not "ended".
        close(fromTest[1]);
        // Keeps the destructor from closing the same descriptor number again.
        fromTest[1] = -1;
        int status = -1;
        // The blocking waitpid() is reached only after "ended" was read; otherwise the child is
        // left for the destructor to reap.
        return line(10s) == "ended" && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

private:
    void say(const std::string& text) const {
        // _exit() leaves the forked child without running exit handlers or flushing stdio buffers
        // it copied from the test.
        if (write(toTest[1], text.data(), text.size()) < 0) _exit(1);
    }
    // Reads a byte at a time so that nothing after the newline is taken from the next call. On
    // timeout, end of file or error it returns what came so far, which may be empty.
    std::string line(std::chrono::milliseconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        std::string text;
        char byte = 0;
        while (true) {
            // Worked out anew for each byte, so the whole line shares one deadline.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd from{toTest[0], POLLIN, 0};
            // The check for time left must come first: a negative timeout would make poll() wait
            // forever.
            if (left.count() <= 0 || poll(&from, 1, static_cast<int>(left.count())) <= 0) return text;
            if (read(toTest[0], &byte, 1) != 1 || byte == '\n') return text;
            text += byte;
        }
    }
    static std::vector<std::string> fields(const std::string& text) {
        std::vector<std::string> parts(1);
        for (const char c : text) {
            if (c == '\t') parts.emplace_back();
            else parts.back() += c;
        }
        // Always five parts, so that tests can index answer[4] even when the line was empty or cut
        // short.
        parts.resize(5);
        return parts;
    }

    // Index 0 is the end to read from and 1 the end to write to, as pipe() fills them; toTest
    // carries the host's lines.
    int toTest[2] = {-1, -1};
    int fromTest[2] = {-1, -1};
    // Stays -1 until the fork. The destructor tests for that, since waitpid() takes -1 to mean any
    // child.
    pid_t child = -1;
};

class HomeRouter : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = HomeNetwork::cannotRun();
        if (!missing.empty()) GTEST_SKIP() << "no home network to test with: " << missing;
        // Built only after cannotRun() found nothing missing; a skip in SetUp() also keeps the
        // test body from running.
        network = std::make_unique<HomeNetwork>();
        // Namespaces without links or nftables in this kernel are a machine that cannot run it.
        if (!network->ok()) GTEST_SKIP() << network->problem();
    }

    static RouterPort::Plan hosting() {
        RouterPort::Plan plan;
        plan.port = kPort;
        return plan;
    }

    static constexpr int kPort = 24642;
    std::unique_ptr<HomeNetwork> network;
};

TEST_F(HomeRouter, EitherProtocolOpensThePortForALeaseAndTheEndTakesItBack) {
    const struct {
        bool upnp;
        bool natpmp;
        const char* protocol;
    } cases[] = {{true, false, "UPnP"}, {false, true, "NAT-PMP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        ASSERT_TRUE(network->startDaemon(c.upnp, c.natpmp)) << network->daemonLog();
        HostAtHome host(network->home(), hosting());
        const std::vector<std::string> answer = host.answer();
        ASSERT_EQ(answer[0], "opened") << answer[4] << "\n" << network->daemonLog();
        EXPECT_EQ(answer[1], HomeNetwork::kRouterAddress);
        EXPECT_EQ(answer[2], std::to_string(kPort));
        EXPECT_EQ(answer[3], c.protocol);
        EXPECT_TRUE(network->forwards(kPort)) << network->daemonLog();
        // A host that crashed leaves the port open for the lease only.
        const long end = network->leaseEnd(kPort);
        const long now = static_cast<long>(std::time(nullptr));
        EXPECT_GT(end, now);
        // hosting() leaves the lease at the plan's default, and the 5 seconds are slack on top of
        // kLeaseSeconds.
        EXPECT_LE(end, now + RouterPort::kLeaseSeconds + 5);
        EXPECT_TRUE(host.end());
        // Needs no waiting, because end() returns true only after the child's RouterPort is
        // destroyed.
        EXPECT_FALSE(network->forwards(kPort)) << network->daemonLog();
        network->stopDaemon();
    }
}

TEST_F(HomeRouter, EitherProtocolRenewsTheLeaseWhileHosting) {
    for (const bool upnp : {true, false}) {
        SCOPED_TRACE(upnp ? "UPnP" : "NAT-PMP");
        // Exactly one protocol is on in each round, so the renewal seen can only be that
        // protocol's.
        ASSERT_TRUE(network->startDaemon(upnp, !upnp)) << network->daemonLog();
        RouterPort::Plan shortLease = hosting();
        shortLease.leaseSeconds = 2;
        shortLease.shortestRenewal = 100ms;
        HostAtHome host(network->home(), shortLease);
        ASSERT_EQ(host.answer()[0], "opened") << network->daemonLog();
        const long first = network->leaseEnd(kPort);
        // Were the first value 0, any lease at all would pass the comparison below without a
        // renewal.
        ASSERT_GT(first, 0) << network->daemonLog();
        EXPECT_TRUE(eventually([&] { return network->leaseEnd(kPort) > first; })) << network->daemonLog();
        EXPECT_TRUE(network->forwards(kPort));
        EXPECT_TRUE(host.end());
        network->stopDaemon();
    }
}

TEST_F(HomeRouter, WithoutTheDaemonThePortIsNotOpenedAndBothProtocolsSayWhy) {
    HostAtHome host(network->home(), hosting());
    const std::vector<std::string> answer = host.answer();
    EXPECT_EQ(answer[0], "not opened");
    EXPECT_NE(answer[4].find("NAT-PMP: the router does not answer it"), std::string::npos) << answer[4];
    EXPECT_NE(answer[4].find("UPnP: no router answered"), std::string::npos) << answer[4];
    // A host that never got a port must still end in good order, with its "ended" line and exit
    // status 0.
    EXPECT_TRUE(host.end());
    EXPECT_FALSE(network->forwards(kPort));
}

}  // namespace
