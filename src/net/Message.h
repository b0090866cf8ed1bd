#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "heroinput/InputEvent.h"
#include "net/Handshake.h"

// One message between the two machines of a network game, and its bytes on the wire.
// Every message is one ENet packet: a kind byte, then the kind's fields, integers
// little-endian. The decoder trusts nothing: a packet that is short, long, out of
// range or of an unknown kind is refused whole. Once the handshake is done every
// message goes sealed (MessageSeal); the handshake's own go as they are.
//
//   Hello     magic u32, protocol u16, version (u8 length, printable ASCII)
//   Refuse    reason u8, protocol u16, version: the refusing side's own
//   Offer     salt 16 bytes, public key 32: the host's part of the handshake
//   Answer    public key 32, proof 32, watch u8 (0 or 1): the joiner's, proving it knows
//             the join code, and whether it comes to watch rather than play
//   Accept    proof 32: the host's, proving it knows the code too
//   Ready     held u8 (0 or 1): the sender's player holds start on the title
//   Start     seed u32: both held start; the host's seed makes the game
//   Inputs    step u24, ack i8 and first i8 (both from step), advantage i8, count u8
//             (with kLast set when some step holds inputs),
//             then, for each of the `count` steps from `first` that holds inputs, in
//             order: its offset from first u8 and its input codes u8, kLast set on the
//             last step's offset and on each step's last code. Steps not listed hold
//             none: most hold none, and this message goes out thirty times a second.
//   Hash      step u32, hash u64: the state's hash once every step before it is confirmed
//   Initials  three letters A-Z
//   Alive     reliable u32: sent when nothing else went for a while; how many reliable
//             messages the sender has sent, so that the partner sees when some never came
//   Bye       reason u8, step u32: the sender leaves, with its last step whose inputs
//             both machines knew, where both keep the game
//   Pause     held u8 (0 or 1): the sender's player paused the game, or goes on
//   Resume    seed u32, step u24: the host's game of this seed runs; its confirmed
//             inputs up to `step` follow as Past messages, for a partner coming back
//             or a watcher coming in
//   Past      first u24, count u8 (kLast set when some step holds inputs), then the
//             steps holding inputs as in Inputs, each code with kHero2 set for hero 2:
//             both heroes' confirmed inputs of `count` steps from `first`
//   Kept      step u24: to a watcher, the host's game is over and kept to `step`, where
//             it ended when it ran to its end; the Past messages before it hold it all
struct Message {
    enum Kind : std::uint8_t {
        kHello = 1, kRefuse, kReady, kStart, kInputs, kHash, kInitials, kOffer, kAnswer, kAccept, kAlive, kBye, kPause,
        kResume, kPast, kKept
    };
    // kFull: a watcher, when the host has as many as it takes.
    enum Refusal : std::uint8_t { kVersionMismatch = 0, kBusy = 1, kWrongCode = 2, kFull = 3 };
    // Why a machine leaves, as its Bye says.
    enum Reason : std::uint8_t { kQuit = 1, kApart = 2, kLost = 3 };

    // Changes whenever a message's layout or meaning does (the state digest a Hash
    // carries included); Hello's layout never changes.
    static constexpr std::uint16_t kProtocol = 7;
    static constexpr std::uint32_t kMagic = 0x4E4C4444;  // "DDLN"
    static constexpr std::size_t kMaxVersionLength = 32;
    // The most steps one Inputs message repeats, and the most inputs one step holds.
    static constexpr int kMaxSteps = 32;
    static constexpr int kMaxEventsPerStep = 16;
    // Far beyond any game, as a replay allows.
    static constexpr std::uint32_t kMaxStep = 1u << 24;
    // Inputs: marks a count followed by steps, the last step listed and each step's
    // last input code.
    static constexpr std::uint8_t kLast = 0x80;
    // Past: marks hero 2's input codes.
    static constexpr std::uint8_t kHero2 = 0x40;
    // Past and Resume: the most steps a game's history holds (18 minutes of steps; a
    // game runs 90 s, its pauses stand still).
    static constexpr std::uint32_t kMaxHistory = 1u << 16;
    // Inputs: how far ack and first may lie from step. The rollback window keeps
    // them far closer; a value beyond is sent as the nearest that fits.
    static constexpr int kMaxOffset = 127;
    static constexpr int kMaxAdvantage = 100;
    static constexpr int kInitialsLength = 3;
    // No message of ours is longer (an Inputs message full of steps).
    static constexpr std::size_t kMaxBytes = 1 + 3 + 1 + 1 + 1 + 1 + kMaxSteps * (1 + kMaxEventsPerStep);

    Kind kind = kHello;
    // Hello, Refuse.
    std::uint16_t protocol = kProtocol;
    std::string version;
    Refusal reason = kVersionMismatch;
    // Ready, Pause.
    bool held = false;
    // Start, Resume.
    std::uint32_t seed = 0;
    // Inputs: the next step the sender still needs from the receiver, the step the
    // sender is about to simulate and by how many steps it thinks it runs ahead.
    std::uint32_t ack = 0;
    std::uint32_t step = 0;
    int advantage = 0;
    // Inputs, Past: `counts[i]` inputs for step `first + i`, all of them in `events` in
    // order; Past: `heroes` says whose each is (0 hero 1, 1 hero 2).
    std::uint32_t first = 0;
    std::vector<std::uint8_t> counts;
    std::vector<InputEvent> events;
    std::vector<std::uint8_t> heroes;
    // Hash, Kept (its step is `step`).
    std::uint64_t hash = 0;
    // Initials.
    char initials[kInitialsLength] = {'A', 'A', 'A'};
    // Offer, Answer, Accept.
    Handshake::Salt salt{};
    Handshake::Public publicKey{};
    Handshake::Proof proof{};
    // Alive.
    std::uint32_t reliable = 0;
    // Bye (its step is `step`).
    Reason why = kQuit;
    // Answer.
    bool watch = false;

    // Replaces `out` with the message's bytes.
    void encode(std::vector<std::uint8_t>& out) const;
    // Reads one packet; false when it is not a well-formed message of this protocol.
    // `out` keeps its buffers' storage across calls.
    static bool decode(const std::uint8_t* data, std::size_t size, Message& out);
};
