#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include <netinet/in.h>

#include "support/relay/ImpairedPath.h"

// A bad network between two real programs on 127.0.0.1: a joiner sends to the relay's
// port instead of the host's, and each datagram is passed on, in either direction,
// through an impaired path. It runs on whatever clock `pump` is given.
class UdpRelay {
public:
    // Relays to the host listening on 127.0.0.1:hostPort.
    UdpRelay(int hostPort, const ImpairedPath::Settings& path, std::uint32_t seed);
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    bool ready() const { return front >= 0 && back >= 0; }
    // Where the joiner sends.
    int port() const { return frontPort; }
    // Reads what came in, passes on what is due by `now` (seconds).
    void pump(double now);
    // Cuts the line (every datagram lost) or mends it.
    void cut(bool off) { severed = off; }
    int relayed() const { return passed; }
    // As one on the path would: sends `bytes` on at once, as if from the joiner (to the
    // host) or from the host (to the joiner), and watches every datagram that passes.
    void forge(bool toHost, const std::vector<std::uint8_t>& bytes);
    std::function<void(bool toHost, const std::vector<std::uint8_t>& bytes)> watch;

private:
    struct Datagram {
        double at;
        std::uint64_t order;
        bool toHost;
        std::vector<std::uint8_t> bytes;
        bool operator>(const Datagram& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    void read(int socket, bool toHost, double now);

    int front = -1;
    int back = -1;
    int frontPort = 0;
    sockaddr_in joiner{};
    bool haveJoiner = false;
    ImpairedPath paths[2];
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<Datagram>> held;
    std::uint64_t count = 0;
    bool severed = false;
    int passed = 0;
    std::vector<std::uint8_t> buffer;
};
