#pragma once

#include "router/PortMapper.h"

// NAT-PMP, through libnatpmp: asks the default gateway for its address and a UDP
// mapping; renewing asks again for the same port. (libnatpmp speaks NAT-PMP only, not
// its successor PCP; routers that speak PCP usually answer NAT-PMP too.)
class NatPmpMapper : public PortMapper {
public:
    // A router on the home network answers within milliseconds: NAT-PMP's first two
    // retries (at 250 and 750 ms) fit, and the rest of the time is left to UPnP.
    static constexpr std::chrono::milliseconds kAnswerWithin{1000};

    bool open(int port, int leaseSeconds, Clock::time_point deadline, Opened& opened, std::string& why) override;
    void close(Clock::time_point deadline) override;
    const char* name() const override { return "NAT-PMP"; }

private:
    // The port here, and the one the router opened for it (0: none).
    int localPort = 0;
    int mappedPort = 0;
};
