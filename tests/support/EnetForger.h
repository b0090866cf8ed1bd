#pragma once

#include <cstdint>
#include <vector>

// What one on the path learns of an ENet connection from the datagrams one side
// sends, and the datagrams it can then forge as that side: ENet's own commands (its
// disconnect, its windows, its fragments) carry no seal of ours.
class EnetForger {
public:
    // Learns from a datagram the side to impersonate sent.
    void watch(const std::vector<std::uint8_t>& datagram);
    bool ready() const { return seen; }
    // The last unsequenced group and reliable number (channel 0) that side used.
    std::uint16_t unsequencedGroup() const { return group; }
    std::uint16_t reliableNumber() const { return reliable; }

    std::vector<std::uint8_t> disconnect(std::uint32_t data) const;
    std::vector<std::uint8_t> unsequenced(std::uint16_t group, std::uint8_t channel,
                                          const std::vector<std::uint8_t>& data) const;
    // The first fragment of a reliable packet on channel 0, numbered as the next one
    // (or `ahead` of the last).
    std::vector<std::uint8_t> fragmentStart(std::uint32_t totalLength, std::uint32_t fragmentCount,
                                            std::uint32_t fragmentLength, std::uint16_t ahead = 1) const;

private:
    std::vector<std::uint8_t> header() const;

    bool seen = false;
    std::uint16_t peer = 0;
    std::uint16_t group = 0;
    std::uint16_t reliable = 0;
};
