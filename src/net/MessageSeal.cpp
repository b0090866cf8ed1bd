/*
 * Turns plain messages into sealed packets and back, with separate counters for reliable and
 * unsequenced traffic. start() loads both keys and must come before sealing or opening. Sealing
 * writes only the low 16 bits of the counter; opening rebuilds the whole one from what it expects
 * next, refuses repeats, then decrypts. The receiving state moves only after the tag has verified,
 * so a forged packet cannot shift it.
 */
#include "net/MessageSeal.h"

#include <sodium.h>

#include <cstring>

namespace {
static_assert(MessageSeal::kTagBytes == crypto_aead_chacha20poly1305_ietf_ABYTES, "tag");

constexpr std::uint64_t kSpan = 1u << (8 * MessageSeal::kCounterBytes);

// The nonce: which counter, then the counter; never the same twice under one key.
void nonceOf(bool reliable, std::uint64_t counter, std::uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES]) {
    std::memset(nonce, 0, crypto_aead_chacha20poly1305_ietf_NPUBBYTES);
    // Both counters start at 0 under the same key, so this byte keeps their nonces apart.
    nonce[0] = reliable ? 1 : 2;
    for (int i = 0; i < 8; ++i) nonce[4 + i] = static_cast<std::uint8_t>(counter >> (8 * i));
}

// The whole counter whose low bits are `low`, nearest to `expected`.
std::uint64_t widen(std::uint64_t expected, unsigned low) {
    std::uint64_t counter = (expected & ~(kSpan - 1)) | low;
    // Near a wrap the low bits belong to the neighbouring span: expected 65534 with low 1 gives 1,
    // raised to 65537. The second case needs a whole span to take off, or the subtraction would go
    // below zero.
    if (counter + kSpan / 2 < expected) counter += kSpan;
    else if (counter > expected + kSpan / 2 && counter >= kSpan) counter -= kSpan;
    return counter;
}
}  // namespace

MessageSeal::~MessageSeal() { stop(); }

void MessageSeal::start(const Handshake& handshake) {
    sendKey = handshake.sendKey();
    receiveKey = handshake.receiveKey();
    on = true;
    // Counting from 0 again needs fresh keys, or nonces would repeat.
    sent[0] = sent[1] = 0;
    nextReliable = 0;
    unsequencedEnd = 0;
    seen = 0;
}

void MessageSeal::stop() {
    sodium_memzero(sendKey.data(), sendKey.size());
    sodium_memzero(receiveKey.data(), receiveKey.size());
    on = false;
}

void MessageSeal::seal(const std::vector<std::uint8_t>& plain, bool reliable, std::uint8_t channel,
                       std::vector<std::uint8_t>& out) {
    const std::uint64_t counter = sent[reliable ? 0 : 1]++;
    std::uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
    nonceOf(reliable, counter, nonce);
    out.resize(kCounterBytes + plain.size() + kTagBytes);
    for (std::size_t i = 0; i < kCounterBytes; ++i) out[i] = static_cast<std::uint8_t>(counter >> (8 * i));
    unsigned long long length = 0;
    // The channel is authenticated but not sent, so opening on another channel fails.
    crypto_aead_chacha20poly1305_ietf_encrypt(out.data() + kCounterBytes, &length, plain.data(), plain.size(), &channel, 1,
                                              nullptr, nonce, sendKey.data());
}

MessageSeal::Opened MessageSeal::open(const std::uint8_t* data, std::size_t size, bool reliable, std::uint8_t channel,
                                      std::vector<std::uint8_t>& out) {
    if (!on || size < kOverhead) return Opened::kRefused;
    unsigned low = 0;
    for (std::size_t i = 0; i < kCounterBytes; ++i) low |= static_cast<unsigned>(data[i]) << (8 * i);
    const std::uint64_t counter = widen(reliable ? nextReliable : unsequencedEnd, low);
    if (reliable && counter < nextReliable) return Opened::kRefused;
    // The distance test comes first and keeps the shift below 64.
    if (!reliable && counter < unsequencedEnd &&
        (unsequencedEnd - counter > kWindow || (seen >> (unsequencedEnd - 1 - counter)) & 1u))
        return Opened::kRefused;
    std::uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
    nonceOf(reliable, counter, nonce);
    out.resize(size - kOverhead);
    unsigned long long length = 0;
    if (crypto_aead_chacha20poly1305_ietf_decrypt(out.data(), &length, nullptr, data + kCounterBytes, size - kCounterBytes,
                                                  &channel, 1, nonce, receiveKey.data()) != 0)
        return Opened::kRefused;
    if (reliable) {
        const bool missing = counter != nextReliable;
        // Moves past a gap too, so the missing messages would be refused if they came later.
        nextReliable = counter + 1;
        return missing ? Opened::kMissing : Opened::kOk;
    }
    if (counter >= unsequencedEnd) {
        const std::uint64_t shift = counter + 1 - unsequencedEnd;
        // Shifting by 64 or more is undefined, hence the zero. With end 5 and counter 7, the shift
        // is 3: old bit 0 (counter 4) becomes bit 3.
        seen = shift >= 64 ? 0 : seen << shift;
        seen |= 1u;
        unsequencedEnd = counter + 1;
    } else {
        seen |= std::uint64_t{1} << (unsequencedEnd - 1 - counter);
    }
    return Opened::kOk;
}
