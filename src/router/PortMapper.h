#pragma once

#include <chrono>
#include <string>

// One way of asking the home router to forward a UDP port from the internet to this
// machine. Its calls wait on the router, so they run on RouterPort's thread, never on
// the game's. What the router answers is checked before it is believed.
class PortMapper {
public:
    using Clock = std::chrono::steady_clock;

    // What the router says it did.
    struct Opened {
        // Its own address on the internet: what a friend types.
        std::string address;
        // The port opened there, which the router may choose.
        int port = 0;
        // How long the router holds the port unless asked again; 0: until it restarts.
        int leaseSeconds = 0;
    };

    virtual ~PortMapper() = default;
    // Asks for UDP `port` outside to reach `port` here for `leaseSeconds`, giving up at
    // `deadline`; asked again, renews it. False, with the reason in `why`, when not open.
    virtual bool open(int port, int leaseSeconds, Clock::time_point deadline, Opened& opened, std::string& why) = 0;
    // Takes back what open() made; the router's answer is not waited for past `deadline`.
    virtual void close(Clock::time_point deadline) = 0;
    // "UPnP", "NAT-PMP": for the lines that say what happened.
    virtual const char* name() const = 0;
};
