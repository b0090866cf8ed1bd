#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/Vector2D.h"

// The digest of a game's state: every field is folded in, in a fixed order, so two
// games with the same digest are, for all practical purposes, the same game.
// Pointers between things of the game are folded in as which hero they point at.
//
// Words go round eight independent lanes, so the multiplies overlap instead of
// waiting on each other; each lane's round is one-to-one in its state, so a change
// in any single word always changes the digest.
class StateHash {
public:
    // The two heroes, in the order the game steers them.
    StateHash(const void* hero1, const void* hero2) : heroes{hero1, hero2} {
        for (int k = 0; k < kLanes; ++k) lanes[k] = kSeed + static_cast<std::uint64_t>(k) * kPrime;
    }

    void add(std::uint64_t v) {
        pending[filled++] = v;
        if (filled == kPending) {
            stripe(reinterpret_cast<const unsigned char*>(pending), kPending / kLanes);
            filled = 0;
        }
    }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
    void add(unsigned v) { add(static_cast<std::uint64_t>(v)); }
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
    // A block of whole words at once, read as they lie in memory: the maze is most
    // of the state.
    void addBlock(const void* data, std::size_t bytes);
    // 0 or 1 for a hero, 2 for nothing, 3 for anything else.
    void addLink(const void* p) {
        if (!p) add(2);
        else add(p == heroes[0] ? 0 : p == heroes[1] ? 1 : 3);
    }

    std::uint64_t result() const;

private:
    static constexpr int kLanes = 8;
    // Words held back before they go through the lanes, a few stripes at once.
    static constexpr int kPending = 16 * kLanes;
    static constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ULL;
    static constexpr std::uint64_t kSeed = 0xCBF29CE484222325ULL;
    static constexpr int kShift = 29;
    // One multiply and a shift per word: every bit reaches the top, and no two
    // states give the same result for the same word.
    static std::uint64_t round(std::uint64_t lane, std::uint64_t word) {
        lane = (lane ^ word) * kPrime;
        return lane ^ (lane >> kShift);
    }
    // Eight words as they lie in memory, one a lane; `stripes` of them in a row.
    void stripe(const unsigned char* bytes, std::size_t stripes);

    const void* heroes[2];
    std::uint64_t lanes[kLanes];
    std::uint64_t pending[kPending];
    int filled = 0;
    // Words gone through full stripes.
    std::uint64_t words = 0;
};
