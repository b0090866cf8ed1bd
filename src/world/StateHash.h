#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/Vector2D.h"

// The digest of a game's state: every field is folded in, in a fixed order, so two
// games with the same digest are, for all practical purposes, the same game.
// Pointers between things of the game are folded in as which hero they point at.
//
// Fields are held back in a buffer and go round eight independent lanes a stripe at
// a time, so the multiplies overlap instead of waiting on each other. Each lane's
// round is one-to-one in its state and in the word, so a change in any single word
// always changes the digest.
//
// Adding a word only stores it: room is made once before each thing of the game
// (`makeRoom`), and no thing adds more than kRoom words between two calls.
class StateHash {
public:
    // The two heroes, in the order the game steers them.
    StateHash(const void* hero1, const void* hero2) : heroes{hero1, hero2} {
        for (int k = 0; k < kLanes; ++k) lanes[k] = kSeed + static_cast<std::uint64_t>(k) * kPrime;
    }
    // It points into itself.
    StateHash(const StateHash&) = delete;
    StateHash& operator=(const StateHash&) = delete;

    static constexpr int kRoom = 64;
    void makeRoom() {
        if (at >= pending + kPending) flush();
    }

    void add(std::uint64_t v) { *at++ = v; }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
    void add(unsigned v) { add(static_cast<std::uint64_t>(v)); }
    // Two small fields in one word.
    void add(int low, int high) {
        add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32);
    }
    void add(bool v) { add(static_cast<std::uint64_t>(v ? 1 : 0)); }
    void add(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(const Vector2D& v) {
        add(v.x);
        add(v.y);
    }
    // A block of whole words at once, read as they lie in memory.
    void addBlock(const void* data, std::size_t bytes);
    // 0 or 1 for a hero, 2 for nothing, 3 for anything else.
    int linkCode(const void* p) const { return !p ? 2 : p == heroes[0] ? 0 : p == heroes[1] ? 1 : 3; }
    void addLink(const void* p) { add(linkCode(p)); }

    std::uint64_t result() const;

private:
    static constexpr int kLanes = 8;
    // Words held back before they go through the lanes, a few stripes at once, and
    // room for two things more: one that keeps to kRoom, and one that did not but is
    // caught before it writes past the end.
    static constexpr int kStripe = 2 * kLanes;
    static constexpr int kPending = 8 * kStripe;
    static constexpr int kHeld = kPending + 2 * kRoom;
    static constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ULL;
    static constexpr std::uint64_t kSeed = 0xCBF29CE484222325ULL;
    static constexpr int kTurn = 26;
    // A turn, the word and a multiply: high bits come back down before the multiply
    // carries every bit upward, and each of the three steps can be undone.
    static std::uint64_t round(std::uint64_t lane, std::uint64_t word) {
        return (((lane << kTurn) | (lane >> (64 - kTurn))) ^ word) * kPrime;
    }
    // Two words a multiply: the second is added after it, and the lane's next round
    // mixes it in. Still one-to-one in the lane and in each word.
    static std::uint64_t round(std::uint64_t lane, std::uint64_t first, std::uint64_t second) {
        return round(lane, first) + second;
    }
    // Sixteen words as they lie in memory, two a lane; `stripes` of them in a row.
    void stripe(const unsigned char* bytes, std::size_t stripes);
    // The first kPending words through the lanes; what came after moves to the front.
    void flush();
    // Stops the program when the last thing wrote past its room, before anything is overwritten.
    void keptToRoom() const;

    const void* heroes[2];
    std::uint64_t lanes[kLanes];
    std::uint64_t pending[kHeld];
    std::uint64_t* at = pending;
    // Words gone through full stripes.
    std::uint64_t words = 0;
};
