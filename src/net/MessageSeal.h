#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/Handshake.h"

// Seals every message between partners once the handshake is done, and opens the
// partner's: ChaCha20-Poly1305 (libsodium's IETF AEAD) under the key of its direction,
// with a counter for a nonce, one counter for the reliable messages and one for the
// rest. On the wire: the counter's low 16 bits, the sealed message, its 16-byte tag.
// A message that is forged, altered, moved to another channel, replayed or older than
// the last 64 is refused; the reliable ones, which ENet keeps in order, must come each
// next after the last.
class MessageSeal {
public:
    static constexpr std::size_t kCounterBytes = 2;
    static constexpr std::size_t kTagBytes = 16;
    static constexpr std::size_t kOverhead = kCounterBytes + kTagBytes;
    // Unsequenced messages that may come after a later one and still count.
    static constexpr int kWindow = 64;

    enum class Opened {
        kOk,
        kRefused,  // forged, altered, replayed or too old: dropped
        kMissing,  // genuine, but reliable messages before it never came
    };

    MessageSeal() = default;
    ~MessageSeal();
    MessageSeal(const MessageSeal&) = delete;
    MessageSeal& operator=(const MessageSeal&) = delete;

    // Starts anew with the handshake's keys.
    void start(const Handshake& handshake);
    bool started() const { return on; }
    // Forgets the keys.
    void stop();

    // Replaces `out` with `plain` sealed for `channel`.
    void seal(const std::vector<std::uint8_t>& plain, bool reliable, std::uint8_t channel, std::vector<std::uint8_t>& out);
    // Replaces `out` with the message in `data`, when it is genuine and new.
    Opened open(const std::uint8_t* data, std::size_t size, bool reliable, std::uint8_t channel,
                std::vector<std::uint8_t>& out);

    // Reliable messages sealed, and opened, since the start.
    std::uint64_t reliableSent() const { return sent[0]; }
    std::uint64_t reliableOpened() const { return nextReliable; }

private:
    Handshake::Key sendKey{}, receiveKey{};
    bool on = false;
    // Next counter to seal with: reliable, unsequenced.
    std::uint64_t sent[2] = {0, 0};
    std::uint64_t nextReliable = 0;
    // The highest unsequenced counter opened (+1; 0 before any), and which of the 64
    // before it were opened, bit i for highest - i.
    std::uint64_t unsequencedEnd = 0;
    std::uint64_t seen = 0;
};
