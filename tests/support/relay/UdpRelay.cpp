/*
 * Passes datagrams between two loopback sockets: the joiner's come in at `front` and leave by
 * `back`, and the host's take the opposite way. pump first empties both sockets, giving each
 * datagram its arrival times from the path of its direction, and then sends what is due from a
 * queue ordered by time. Nothing moves between calls, so the caller has to pump regularly.
 */
#include "support/relay/UdpRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxDatagram = 65536;

int loopbackSocket(int port, int* boundPort) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        fcntl(s, F_SETFL, O_NONBLOCK) != 0) {
        close(s);
        return -1;
    }
    if (boundPort) *boundPort = ntohs(address.sin_port);
    return s;
}

}  // namespace

// The two directions get different seeds, so they do not draw the same run of chances.
UdpRelay::UdpRelay(int hostPort, const ImpairedPath::Settings& path, std::uint32_t seed)
    : paths{ImpairedPath(path, seed), ImpairedPath(path, seed + 1)} {
    front = loopbackSocket(0, &frontPort);
    back = loopbackSocket(0, nullptr);
    if (back < 0) return;
    sockaddr_in host{};
    host.sin_family = AF_INET;
    host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    host.sin_port = htons(static_cast<std::uint16_t>(hostPort));
    // Connecting sets where send goes and makes the socket accept datagrams from the host's
    // address only.
    if (connect(back, reinterpret_cast<sockaddr*>(&host), sizeof host) != 0) {
        close(back);
        back = -1;
    }
}

UdpRelay::~UdpRelay() {
    if (front >= 0) close(front);
    if (back >= 0) close(back);
}

void UdpRelay::read(int socket, bool toHost, double now) {
    buffer.resize(kMaxDatagram);
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got = recvfrom(socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // The sockets do not block, so an empty one ends the loop here.
        if (got < 0) return;
        if (toHost) {
            // Replies go to whichever address sent last; until one has sent, there is nowhere to
            // send them.
            joiner = from;
            haveJoiner = true;
        }
        // While cut, datagrams are still read and dropped, so none wait in the socket for the
        // mending. Those already held go out when due.
        if (severed) continue;
        if (watch) watch(toHost, std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + got));
        for (double at : paths[toHost ? 0 : 1].arrivals(now))
            held.push({at, count++, toHost, std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + got)});
    }
}

void UdpRelay::pump(double now) {
    if (!ready()) return;
    read(front, true, now);
    read(back, false, now);
    while (!held.empty() && held.top().at <= now) {
        const Datagram& d = held.top();
        if (d.toHost) send(back, d.bytes.data(), d.bytes.size(), 0);
        else if (haveJoiner)
            sendto(front, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&joiner), sizeof joiner);
        ++passed;
        // `d` refers into the queue, so the pop has to come after its last use.
        held.pop();
    }
}

// Goes around the paths, the queue, the cut and `watch`, so a forged datagram is neither delayed
// nor reported.
void UdpRelay::forge(bool toHost, const std::vector<std::uint8_t>& bytes) {
    if (!ready()) return;
    if (toHost) send(back, bytes.data(), bytes.size(), 0);
    else if (haveJoiner)
        sendto(front, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&joiner), sizeof joiner);
}
