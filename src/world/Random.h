#pragma once

#include <cstdint>

#include "world/Arithmetic.h"

class StateHash;

// The game's chance: the same sequence as the C library's srand/rand on glibc (its
// additive feedback generator), but as a value with its whole state inside, so that a
// game can be copied, put back and compared. Draws are 0 to 32767 whatever the
// platform, so that index arithmetic such as trunc(64 r / 32768) stays in the grid.
class Random {
public:
    static constexpr int kRange = 32768;

    // As srand(1).
    Random() : Random(1) {}
    // As srand(seed).
    explicit Random(unsigned seed);

    // As rand(): 0 .. 2^31 - 1.
    int next();
    // One draw brought into 0 .. 32767.
    int draw() { return next() % kRange; }
    // trunc(n * r / 32768) for one draw r: 0 .. n - 1, in floating point.
    int pick(int n) { return static_cast<int>(static_cast<double>(n) * draw() / kRange); }

    bool operator==(const Random& o) const;
    bool operator!=(const Random& o) const { return !(*this == o); }
    // A digest of the whole state.
    std::uint64_t hash() const;
    // The whole state into a game's digest, oldest word first.
    void hashInto(StateHash& hash) const;

private:
    static constexpr int kTable = 34;
    // The last 34 sums, as a ring: each output needs the ones 3 and 31 back.
    std::uint32_t table[kTable];
    int at = 0;
};
