#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// A home network behind a real router, all inside network namespaces this test makes
// and removes: a home namespace (the host), a router namespace that NATs with nftables
// and may run Debian's miniupnpd, and an outside namespace (a friend on the internet).
// Nothing is routed beyond them.
//
//   home 192.168.7.10 --- 192.168.7.1 router 192.0.3.7 --- 192.0.3.50 outside
//
// miniupnpd takes no documentation address (203.0.113.x and the like) for the
// router's internet side, so the made-up internet is 192.0.3.0/24.
class HomeNetwork {
public:
    static constexpr const char* kRouterAddress = "192.0.3.7";
    static constexpr const char* kHomeAddress = "192.168.7.10";

    // Why the namespaces or the daemon cannot be had on this machine ("" when they can).
    static std::string cannotRun();

    // Makes the namespaces, the links and the router's NAT; `ok()` says whether it worked.
    HomeNetwork();
    // Stops the daemon and removes its rules, the namespaces and the files.
    ~HomeNetwork();
    HomeNetwork(const HomeNetwork&) = delete;
    HomeNetwork& operator=(const HomeNetwork&) = delete;

    bool ok() const { return made; }
    const std::string& problem() const { return why; }
    // Namespace names, for setns or `ip netns exec`.
    const std::string& home() const { return homeName; }
    const std::string& router() const { return routerName; }
    const std::string& outside() const { return outsideName; }

    // Starts miniupnpd on the router with UPnP IGD and NAT-PMP on or off; true once it
    // listens (within a deadline).
    bool startDaemon(bool upnp, bool natpmp);
    void stopDaemon();
    // Whether the router forwards UDP `port` from outside, by the rules miniupnpd added.
    bool forwards(int port) const;
    // The end of the lease miniupnpd keeps for UDP `port` (seconds since the epoch,
    // 0 for no end), or -1 when it keeps none.
    long leaseEnd(int port) const;
    // The router's line cut both ways, as a failing link would (nothing passes through
    // the router, mappings and all), or whole again.
    bool cut(bool cut);

    // What miniupnpd said, for a failing test's message.
    std::string daemonLog() const;

    // Runs `body` in a child process inside a namespace, which ends with its status;
    // the child's pid, or -1. The whole process moves: a thread alone would still find
    // the test's own routes in /proc/self/net.
    static pid_t forkInside(const std::string& space, const std::function<int()>& body);

private:
    std::string read(const std::string& path) const;

    bool made = false;
    std::string why;
    std::string id;
    std::string homeName, routerName, outsideName;
    std::string lanLink, wanLink;
    std::string dir;
    pid_t daemon = -1;
};
