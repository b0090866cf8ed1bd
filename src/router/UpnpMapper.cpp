/*
 * Opens a UDP port on the router through miniupnpc and takes it back. The first open() searches
 * for the gateway and keeps what that finds: the control URL, the service type and this machine's
 * own address. Later calls, renewals included, reuse it without searching again. close() deletes
 * the mapping last opened and does nothing when there is none.
 */
#include "router/UpnpMapper.h"

#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>

#include <algorithm>

namespace {

const char* const kGateway = "urn:schemas-upnp-org:device:InternetGatewayDevice:1";
const char* const kDescription = "Deep Dungeon Loot";
// The search goes no further than the home network's router.
constexpr unsigned char kSearchTtl = 2;
constexpr int kShortestSearchMs = 100;
// Routers that hold mappings only until they restart say so with this error.
constexpr int kOnlyPermanentLeases = 725;
constexpr int kConflict = 718;

std::string errorText(int code) {
    const char* text = strupnperror(code);
    return text ? std::string(text) : "error " + std::to_string(code);
}

}  // namespace

UpnpMapper::~UpnpMapper() {
    // `urls` holds memory to free only once a search succeeded; findRouter() frees it itself on
    // its failing paths.
    if (found) FreeUPNPUrls(&urls);
}

bool UpnpMapper::findRouter(Clock::time_point deadline, std::string& why) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // With 5000 ms left the search takes 1500, with 600 left it takes 600, and with none left it
    // still gets 100.
    const int searchMs = static_cast<int>(std::clamp<long long>(left, kShortestSearchMs, kSearchMs));
    int error = 0;
    UPNPDev* devices = upnpDiscoverDevice(kGateway, searchMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, kSearchTtl, &error);
    if (!devices) {
        why = "no router answered";
        return false;
    }
    const int kind = UPNP_GetValidIGD(devices, &urls, &router, here, sizeof here);
    freeUPNPDevlist(devices);
    if (kind != 1) {
        // Any kind but 0 has filled `urls`. As `found` stays false, the destructor would not free
        // them, and the next search would overwrite them.
        if (kind != 0) FreeUPNPUrls(&urls);
        why = kind == 2 ? "the router says it is not connected to the internet" : "no router answered as a gateway";
        return false;
    }
    here[sizeof here - 1] = '\0';
    found = true;
    return true;
}

int UpnpMapper::add(int port, int leaseSeconds) {
    const std::string ports = std::to_string(port);
    const std::string lease = std::to_string(leaseSeconds);
    return UPNP_AddPortMapping(urls.controlURL, router.first.servicetype, ports.c_str(), ports.c_str(), here,
                               kDescription, "UDP", nullptr, lease.c_str());
}

bool UpnpMapper::open(int port, int leaseSeconds, Clock::time_point deadline, Opened& opened, std::string& why) {
    if (!found && !findRouter(deadline, why)) return false;
    char address[64] = {};
    if (UPNP_GetExternalIPAddress(urls.controlURL, router.first.servicetype, address) != UPNPCOMMAND_SUCCESS) {
        why = "the router did not tell its address";
        return false;
    }
    address[sizeof address - 1] = '\0';
    // Tracks the lease asked last: 1200 becomes 0 on the second try, and the caller gets that 0 in
    // `opened`.
    int lease = leaseSeconds;
    int result = add(port, lease);
    // Better a mapping that lasts until the router restarts than none: it is still
    // taken back whenever the game ends as asked.
    if (result == kOnlyPermanentLeases) result = add(port, lease = 0);
    if (result != UPNPCOMMAND_SUCCESS) {
        why = result == kConflict ? "the router forwards UDP " + std::to_string(port) + " to another machine already"
                                  : "the router refused: " + errorText(result);
        return false;
    }
    // Set only after the router accepted. A refused renewal leaves the earlier port here, so
    // close() still takes that one back.
    mappedPort = port;
    opened.address = address;
    opened.port = port;
    opened.leaseSeconds = lease;
    return true;
}

void UpnpMapper::close(Clock::time_point) {
    if (!found || mappedPort == 0) return;
    const std::string port = std::to_string(mappedPort);
    UPNP_DeletePortMapping(urls.controlURL, router.first.servicetype, port.c_str(), "UDP", nullptr);
    // Cleared whatever the router answered, so a second close() sends nothing.
    mappedPort = 0;
}
