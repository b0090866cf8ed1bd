#pragma once

#include <cstdint>
#include <cstring>

#include "world/Vector2D.h"

// The digest of a game's state: every field is folded in, in a fixed order, so two
// games with the same digest are, for all practical purposes, the same game.
// Pointers between things of the game are folded in as which hero they point at.
class StateHash {
public:
    // The two heroes, in the order the game steers them.
    StateHash(const void* hero1, const void* hero2) : heroes{hero1, hero2} {}

    void add(std::uint64_t v) {
        // One multiply and a shift per word: fast, and every bit reaches the top.
        value = (value ^ v) * kPrime;
        value ^= value >> kShift;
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
    // A block of words at once, in four independent lanes: the maze is most of the state.
    void addWords(const std::uint64_t* words, int count) {
        std::uint64_t lanes[4] = {value, value + 1, value + 2, value + 3};
        int i = 0;
        for (; i + 4 <= count; i += 4)
            for (int k = 0; k < 4; ++k) lanes[k] = (lanes[k] ^ words[i + k]) * kPrime;
        for (int k = 0; k < 4; ++k) add(lanes[k]);
        for (; i < count; ++i) add(words[i]);
    }
    // 0 or 1 for a hero, 2 for nothing, 3 for anything else.
    void addLink(const void* p) {
        if (!p) add(2);
        else add(p == heroes[0] ? 0 : p == heroes[1] ? 1 : 3);
    }

    std::uint64_t result() const { return value; }

private:
    static constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ULL;
    static constexpr int kShift = 29;

    const void* heroes[2];
    std::uint64_t value = 0xCBF29CE484222325ULL;
};
