/*
 * Folds a block of memory into eight running lanes, 64 bytes at a time, and reduces the lanes to
 * one 64-bit digest. addBlock sends words one by one through add until none are pending, hands the
 * whole stripes to stripe, and gives the leftover words to add again. result works on a copy of
 * the lanes, so taking a digest does not disturb the running state.
 */
#include "world/StateHash.h"

namespace {
std::uint64_t wordAt(const unsigned char* bytes) {
    // Copying the bytes allows a block at any alignment; a cast pointer would not.
    std::uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}
constexpr std::size_t kWord = sizeof(std::uint64_t);
}  // namespace

void StateHash::stripe(const unsigned char* bytes, std::size_t stripes) {
    std::uint64_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
    std::uint64_t e = lanes[4], f = lanes[5], g = lanes[6], h = lanes[7];
    for (const unsigned char* end = bytes + stripes * kLanes * kWord; bytes != end; bytes += kLanes * kWord) {
        a = round(a, wordAt(bytes));
        b = round(b, wordAt(bytes + kWord));
        c = round(c, wordAt(bytes + 2 * kWord));
        d = round(d, wordAt(bytes + 3 * kWord));
        e = round(e, wordAt(bytes + 4 * kWord));
        f = round(f, wordAt(bytes + 5 * kWord));
        g = round(g, wordAt(bytes + 6 * kWord));
        h = round(h, wordAt(bytes + 7 * kWord));
        // Each lane stays in a register of its own: a compiler that packs the lanes
        // into vectors must build every 64-bit multiply from three narrower ones.
        asm("" : "+r"(a), "+r"(b), "+r"(c), "+r"(d), "+r"(e), "+r"(f), "+r"(g), "+r"(h));
    }
    lanes[0] = a, lanes[1] = b, lanes[2] = c, lanes[3] = d;
    lanes[4] = e, lanes[5] = f, lanes[6] = g, lanes[7] = h;
    words += stripes * kLanes;
}

void StateHash::addBlock(const void* data, std::size_t bytes) {
    const unsigned char* at = static_cast<const unsigned char*>(data);
    // Rounds down: 20 bytes make 2 words, and the last 4 bytes are not folded in.
    std::size_t count = bytes / kWord;
    for (; filled != 0 && count != 0; --count, at += kWord) add(wordAt(at));
    // With nothing pending, 100 words make 12 stripes of 8, and the last 4 go through add.
    const std::size_t stripes = count / kLanes;
    stripe(at, stripes);
    at += stripes * kLanes * kWord;
    count -= stripes * kLanes;
    for (; count != 0; --count, at += kWord) add(wordAt(at));
}

std::uint64_t StateHash::result() const {
    std::uint64_t last[kLanes];
    std::memcpy(last, lanes, sizeof last);
    // Pending word k goes to lane k % kLanes, the lane its place in a stripe would give it.
    for (int k = 0; k < filled; ++k) last[k % kLanes] = round(last[k % kLanes], pending[k]);
    // The lanes one after the other through the same round, then the length.
    std::uint64_t value = kSeed;
    for (std::uint64_t lane : last) value = round(value, lane);
    value = round(value, words + static_cast<std::uint64_t>(filled));
    return round(value, 0);
}
