#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "router/PortMapper.h"

// The hosting machine's port, opened on the home router for friends on the internet.
// The router is asked on a thread of its own: the game only looks at the answer, which
// comes within a few seconds or is taken as "not opened". The mapping is leased and
// renewed while hosting, and taken back when hosting ends, when the program ends as
// asked, or by the lease running out after a crash.
class RouterPort {
public:
    // Twenty minutes: long enough that renewals are rare, short enough that a crashed
    // game's port closes soon.
    static constexpr int kLeaseSeconds = 1200;

    enum class State {
        kOff,        // nobody asked the router
        kAsking,     // waiting for its answer
        kOpened,     // friends reach `address`:`port`
        kNotOpened,  // `why` says what went wrong
    };
    struct Answer {
        State state = State::kOff;
        // The router's address on the internet and the port open there.
        std::string address;
        int port = 0;
        // "UPnP" or "NAT-PMP": how it was opened.
        std::string protocol;
        std::string why;
    };
    struct Plan {
        // The UDP port hosted here.
        int port = 0;
        int leaseSeconds = kLeaseSeconds;
        // No answer by then means "not opened".
        std::chrono::milliseconds answerWithin{4000};
        // How long the program's end waits for the router to take the port back.
        std::chrono::milliseconds closeWithin{1500};
        // Renewed at half the lease the router grants, but never more often than this.
        std::chrono::milliseconds shortestRenewal{10000};
    };
    using Ways = std::vector<std::unique_ptr<PortMapper>>;

    RouterPort();
    // Takes the port back, waiting at most `closeWithin` for the router.
    ~RouterPort();
    RouterPort(const RouterPort&) = delete;
    RouterPort& operator=(const RouterPort&) = delete;

    // Starts asking for `port`, by NAT-PMP then UPnP; returns at once. Once only.
    void open(int port);
    void open(const Plan& plan);
    // The same with another plan and other ways of asking, tried in order.
    void open(const Plan& plan, Ways ways);
    // Hosting ended: the port is taken back in the background.
    void release();
    // How it stands now; never waits on the router.
    Answer answer() const;

    // Whether friends on the internet could reach this IPv4 address: not a private,
    // shared, loopback, link-local, multicast or reserved one (the answer of a router
    // behind another router or the provider's own NAT), nor malformed.
    static bool reachable(const std::string& address);

private:
    struct Shared;
    static void work(std::shared_ptr<Shared> shared, Plan plan, Ways ways);

    std::shared_ptr<Shared> shared;
    std::thread worker;
    Plan plan;
};
