#include "support/MemoryNetwork.h"

#include <limits>
#include <utility>

// Each direction gets its own seed, so the two do not share one pattern of losses.
MemoryNetwork::MemoryNetwork(const ImpairedPath::Settings& path, std::uint32_t seed, std::uint32_t gameSeed)
    : paths{ImpairedPath(path, seed), ImpairedPath(path, seed * 7919u + 1u)}, gameSeed(gameSeed) {
    for (int side = 0; side < 2; ++side) {
        ends[side].network = this;
        ends[side].side = side;
    }
}

void MemoryNetwork::End::send(const Message& message, bool reliable) {
    if (!isClosed) network->post(side, message, reliable);
}

void MemoryNetwork::End::apart(std::uint32_t step) {
    // Only the first step reported is kept.
    if (apartAt == kNoStep) apartAt = step;
    network->close();
}

void MemoryNetwork::End::quit(std::uint32_t keptSteps) {
    if (isClosed) return;
    Message bye;
    bye.kind = Message::kBye;
    bye.step = keptSteps;
    network->post(side, bye, true);
    left = true;
    isClosed = true;
}

void MemoryNetwork::close() {
    // This stops later sends; packets already queued are still delivered.
    ends[0].isClosed = ends[1].isClosed = true;
}

void MemoryNetwork::post(int from, const Message& message, bool reliable) {
    message.encode(buffer);
    ImpairedPath& path = paths[from];
    if (reliable) {
        // The running number breaks ties, so packets due at the same time arrive in the order
        // sent.
        onTheWay.push({path.reliableArrival(clock), sent++, 1 - from, buffer});
        return;
    }
    for (double at : path.arrivals(clock)) onTheWay.push({at, sent++, 1 - from, buffer});
}

void MemoryNetwork::deliver() {
    while (!onTheWay.empty() && onTheWay.top().at <= clock) {
        // Moved out: the top is popped at once, and its order is not consulted again.
        const Packet packet = std::move(const_cast<Packet&>(onTheWay.top()));
        onTheWay.pop();
        End& to = ends[packet.to];
        if (!Message::decode(packet.bytes.data(), packet.bytes.size(), decoded)) {
            ++refused;
        } else if (decoded.kind == Message::kBye) {
            to.partnerLeft = true;
            to.partnerSteps = decoded.step;
            to.isClosed = true;
        } else {
            to.inbox.push_back(decoded);
        }
    }
}

double MemoryNetwork::nextArrival() const {
    return onTheWay.empty() ? std::numeric_limits<double>::max() : onTheWay.top().at;
}
