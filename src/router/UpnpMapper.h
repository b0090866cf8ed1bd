#pragma once

#include <miniupnpc/miniupnpc.h>

#include "router/PortMapper.h"

// UPnP IGD, through miniupnpc: finds the router by SSDP on the home network, asks its
// address and adds a port mapping to this machine; renewing adds it again.
class UpnpMapper : public PortMapper {
public:
    // How long the search waits for routers to answer, in milliseconds. A router may
    // wait up to a second before it answers (the search's MX); one search type only,
    // since every gateway answers for the first version of the device.
    static constexpr int kSearchMs = 1500;

    UpnpMapper() = default;
    ~UpnpMapper() override;
    UpnpMapper(const UpnpMapper&) = delete;
    UpnpMapper& operator=(const UpnpMapper&) = delete;

    bool open(int port, int leaseSeconds, Clock::time_point deadline, Opened& opened, std::string& why) override;
    void close(Clock::time_point deadline) override;
    const char* name() const override { return "UPnP"; }

private:
    bool findRouter(Clock::time_point deadline, std::string& why);
    // The router's UPnP result: UPNPCOMMAND_SUCCESS or its error code.
    int add(int port, int leaseSeconds);

    UPNPUrls urls{};
    IGDdatas router{};
    bool found = false;
    // This machine's address on the home network, as the router sees it.
    char here[64] = {};
    int mappedPort = 0;
};
