#include "support/EnetForger.h"

#include <enet/enet.h>

#include <cstring>

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v >> 16));
    put16(out, static_cast<std::uint16_t>(v));
}
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

// A command's length in the datagram, its data included; 0 when it cannot be told.
std::size_t commandLength(const std::uint8_t* at, std::size_t left) {
    if (left < sizeof(ENetProtocolCommandHeader)) return 0;
    const int command = at[0] & ENET_PROTOCOL_COMMAND_MASK;
    std::size_t fixed = 0, dataAt = 0;
    switch (command) {
    case ENET_PROTOCOL_COMMAND_ACKNOWLEDGE: fixed = sizeof(ENetProtocolAcknowledge); break;
    case ENET_PROTOCOL_COMMAND_CONNECT: fixed = sizeof(ENetProtocolConnect); break;
    case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT: fixed = sizeof(ENetProtocolVerifyConnect); break;
    case ENET_PROTOCOL_COMMAND_DISCONNECT: fixed = sizeof(ENetProtocolDisconnect); break;
    case ENET_PROTOCOL_COMMAND_PING: fixed = sizeof(ENetProtocolPing); break;
    case ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT: fixed = sizeof(ENetProtocolBandwidthLimit); break;
    case ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE: fixed = sizeof(ENetProtocolThrottleConfigure); break;
    case ENET_PROTOCOL_COMMAND_SEND_RELIABLE: fixed = sizeof(ENetProtocolSendReliable), dataAt = 4; break;
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE: fixed = sizeof(ENetProtocolSendUnreliable), dataAt = 6; break;
    case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED: fixed = sizeof(ENetProtocolSendUnsequenced), dataAt = 6; break;
    case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: fixed = sizeof(ENetProtocolSendFragment), dataAt = 6; break;
    default: return 0;
    }
    if (left < fixed) return 0;
    const std::size_t length = fixed + (dataAt ? get16(at + dataAt) : 0);
    return length <= left ? length : 0;
}

}  // namespace

void EnetForger::watch(const std::vector<std::uint8_t>& datagram) {
    if (datagram.size() < 2) return;
    const std::uint16_t peerID = get16(datagram.data());
    if (peerID & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return;
    const std::size_t headerLength = (peerID & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    if ((peerID & ENET_PROTOCOL_MAXIMUM_PEER_ID) == ENET_PROTOCOL_MAXIMUM_PEER_ID) return;  // still connecting
    peer = static_cast<std::uint16_t>(peerID & ~(ENET_PROTOCOL_HEADER_FLAG_COMPRESSED | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
    seen = true;
    for (std::size_t at = headerLength; at < datagram.size();) {
        const std::size_t length = commandLength(datagram.data() + at, datagram.size() - at);
        if (length == 0) return;
        const std::uint8_t* command = datagram.data() + at;
        const int kind = command[0] & ENET_PROTOCOL_COMMAND_MASK;
        if (kind == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED) group = get16(command + 4);
        if ((kind == ENET_PROTOCOL_COMMAND_SEND_RELIABLE || kind == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT) && command[1] == 0)
            reliable = get16(command + 2);
        at += length;
    }
}

std::vector<std::uint8_t> EnetForger::header() const {
    std::vector<std::uint8_t> out;
    put16(out, peer);
    return out;
}

std::vector<std::uint8_t> EnetForger::disconnect(std::uint32_t data) const {
    std::vector<std::uint8_t> out = header();
    out.push_back(ENET_PROTOCOL_COMMAND_DISCONNECT);
    out.push_back(0xFF);
    put16(out, 0);
    put32(out, data);
    return out;
}

std::vector<std::uint8_t> EnetForger::unsequenced(std::uint16_t unsequencedGroup, std::uint8_t channel,
                                                  const std::vector<std::uint8_t>& data) const {
    std::vector<std::uint8_t> out = header();
    out.push_back(ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED | ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED);
    out.push_back(channel);
    put16(out, 0);
    put16(out, unsequencedGroup);
    put16(out, static_cast<std::uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> EnetForger::fragmentStart(std::uint32_t totalLength, std::uint32_t fragmentCount,
                                                    std::uint32_t fragmentLength, std::uint16_t ahead) const {
    const std::uint16_t next = static_cast<std::uint16_t>(reliable + ahead);
    std::vector<std::uint8_t> out = header();
    out.push_back(ENET_PROTOCOL_COMMAND_SEND_FRAGMENT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
    out.push_back(0);
    put16(out, next);
    put16(out, next);
    put16(out, static_cast<std::uint16_t>(fragmentLength));
    put32(out, fragmentCount);
    put32(out, 0);
    put32(out, totalLength);
    put32(out, 0);
    out.insert(out.end(), fragmentLength, 0xAB);
    return out;
}
