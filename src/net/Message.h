#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/InputEvent.h"

// One message between the two machines of a network game, and its bytes on the wire.
// Every message is one ENet packet: a kind byte, then the kind's fields, integers
// little-endian. The decoder trusts nothing: a packet that is short, long, out of
// range or of an unknown kind is refused whole.
//
//   Hello     magic u32, protocol u16, version (u8 length, printable ASCII)
//   Refuse    reason u8, protocol u16, version: the refusing side's own
//   Ready     held u8 (0 or 1): the sender's player holds start on the title
//   Start     seed u32: both held start; the host's seed makes the game
//   Inputs    ack u32, step u32, advantage i8, first u32, count u8, then for each of
//             `count` steps from `first`: n u8, n input codes u8
//   Hash      step u32, hash u64: the state's hash once every step before it is confirmed
//   Initials  three letters A-Z
struct Message {
    enum Kind : std::uint8_t { kHello = 1, kRefuse, kReady, kStart, kInputs, kHash, kInitials };
    enum Refusal : std::uint8_t { kVersionMismatch = 0, kBusy = 1 };

    // Changes whenever a message's layout or meaning does; Hello's layout never changes.
    static constexpr std::uint16_t kProtocol = 1;
    static constexpr std::uint32_t kMagic = 0x4E4C4444;  // "DDLN"
    static constexpr std::size_t kMaxVersionLength = 32;
    // The most steps one Inputs message repeats, and the most inputs one step holds.
    static constexpr int kMaxSteps = 32;
    static constexpr int kMaxEventsPerStep = 16;
    // Far beyond any game, as a replay allows.
    static constexpr std::uint32_t kMaxStep = 1u << 24;
    static constexpr int kMaxAdvantage = 100;
    static constexpr int kInitialsLength = 3;
    // No message of ours comes near it; ENet packets beyond it are dropped unread.
    static constexpr std::size_t kMaxBytes = 1 + 4 + 4 + 1 + 4 + 1 + kMaxSteps * (1 + kMaxEventsPerStep);

    Kind kind = kHello;
    // Hello, Refuse.
    std::uint16_t protocol = kProtocol;
    std::string version;
    Refusal reason = kVersionMismatch;
    // Ready.
    bool held = false;
    // Start.
    std::uint32_t seed = 0;
    // Inputs: the next step the sender still needs from the receiver, the step the
    // sender is about to simulate and by how many steps it thinks it runs ahead.
    std::uint32_t ack = 0;
    std::uint32_t step = 0;
    int advantage = 0;
    // Inputs: `counts[i]` inputs for step `first + i`, all of them in `events` in order.
    std::uint32_t first = 0;
    std::vector<std::uint8_t> counts;
    std::vector<InputEvent> events;
    // Hash (its step is `step`).
    std::uint64_t hash = 0;
    // Initials.
    char initials[kInitialsLength] = {'A', 'A', 'A'};

    // Replaces `out` with the message's bytes.
    void encode(std::vector<std::uint8_t>& out) const;
    // Reads one packet; false when it is not a well-formed message of this protocol.
    // `out` keeps its buffers' storage across calls.
    static bool decode(const std::uint8_t* data, std::size_t size, Message& out);

    static bool validEvent(int code);
};
