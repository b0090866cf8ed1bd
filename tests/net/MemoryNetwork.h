#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "ImpairedPath.h"
#include "net/Link.h"
#include "net/Message.h"

// Two machines' network in one test, on the test's own clock: messages are encoded,
// held on an impaired path and decoded on arrival, so the wire format is used for real.
class MemoryNetwork {
public:
    MemoryNetwork(const ImpairedPath::Settings& path, std::uint32_t seed);

    // The link machine `side` (0 or 1) sends through.
    Link& link(int side) { return ends[side]; }
    void setTime(double now) { clock = now; }
    // Hands every message that has arrived by now to its receiver.
    void deliver(const std::function<void(int side, const Message&)>& receive);
    // When the next message arrives (a very large time when none is on the way).
    double nextArrival() const;
    int undecodable() const { return refused; }

private:
    struct End : Link {
        MemoryNetwork* network = nullptr;
        int side = 0;
        void send(const Message& message, bool reliable) override;
    };
    struct Packet {
        double at;
        std::uint64_t order;
        int to;
        std::vector<std::uint8_t> bytes;
        bool operator>(const Packet& o) const { return at != o.at ? at > o.at : order > o.order; }
    };

    void post(int from, const Message& message, bool reliable);

    End ends[2];
    ImpairedPath paths[2];
    std::priority_queue<Packet, std::vector<Packet>, std::greater<Packet>> onTheWay;
    double clock = 0.0;
    std::uint64_t sent = 0;
    int refused = 0;
    Message decoded;
    std::vector<std::uint8_t> buffer;
};
