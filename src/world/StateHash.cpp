#include "world/StateHash.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::uint64_t wordAt(const unsigned char* bytes) {
    std::uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}
constexpr std::size_t kWord = sizeof(std::uint64_t);

// Every bit of the input reaches every bit of the output.
std::uint64_t spread(std::uint64_t v) {
    v ^= v >> 33;
    v *= 0xFF51AFD7ED558CCDULL;
    v ^= v >> 33;
    v *= 0xC4CEB9FE1A85EC53ULL;
    return v ^ (v >> 33);
}
}  // namespace

void StateHash::stripe(const unsigned char* bytes, std::size_t stripes) {
    std::uint64_t a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
    std::uint64_t e = lanes[4], f = lanes[5], g = lanes[6], h = lanes[7];
    for (const unsigned char* end = bytes + stripes * kStripe * kWord; bytes != end; bytes += kStripe * kWord) {
        a = round(a, wordAt(bytes), wordAt(bytes + kWord));
        b = round(b, wordAt(bytes + 2 * kWord), wordAt(bytes + 3 * kWord));
        c = round(c, wordAt(bytes + 4 * kWord), wordAt(bytes + 5 * kWord));
        d = round(d, wordAt(bytes + 6 * kWord), wordAt(bytes + 7 * kWord));
        e = round(e, wordAt(bytes + 8 * kWord), wordAt(bytes + 9 * kWord));
        f = round(f, wordAt(bytes + 10 * kWord), wordAt(bytes + 11 * kWord));
        g = round(g, wordAt(bytes + 12 * kWord), wordAt(bytes + 13 * kWord));
        h = round(h, wordAt(bytes + 14 * kWord), wordAt(bytes + 15 * kWord));
        // Each lane stays in a register of its own: a compiler that packs the lanes
        // into vectors must build every 64-bit multiply from three narrower ones.
#if defined(__i386__)
        // A 32-bit x86 holds a lane in two of its few registers: one lane at a time.
        asm("" : "+r"(a));
        asm("" : "+r"(b));
        asm("" : "+r"(c));
        asm("" : "+r"(d));
        asm("" : "+r"(e));
        asm("" : "+r"(f));
        asm("" : "+r"(g));
        asm("" : "+r"(h));
#else
        asm("" : "+r"(a), "+r"(b), "+r"(c), "+r"(d), "+r"(e), "+r"(f), "+r"(g), "+r"(h));
#endif
    }
    lanes[0] = a, lanes[1] = b, lanes[2] = c, lanes[3] = d;
    lanes[4] = e, lanes[5] = f, lanes[6] = g, lanes[7] = h;
    words += stripes * kStripe;
}

void StateHash::keptToRoom() const {
    if (at <= pending + kPending + kRoom) return;
    // A thing of the game added more words than its room: a fault in the code.
    std::fputs("state digest: a thing added more than its room\n", stderr);
    std::abort();
}

void StateHash::flush() {
    const std::ptrdiff_t after = at - (pending + kPending);
    keptToRoom();
    stripe(reinterpret_cast<const unsigned char*>(pending), kPending / kStripe);
    std::memmove(pending, pending + kPending, static_cast<std::size_t>(after) * kWord);
    at = pending + after;
}

void StateHash::addBlock(const void* data, std::size_t bytes) {
    const unsigned char* from = static_cast<const unsigned char*>(data);
    std::size_t count = bytes / kWord;
    makeRoom();
    for (; at != pending && count != 0; --count, from += kWord) {
        add(wordAt(from));
        makeRoom();
    }
    const std::size_t stripes = count / kStripe;
    stripe(from, stripes);
    from += stripes * kStripe * kWord;
    count -= stripes * kStripe;
    for (; count != 0; --count, from += kWord) add(wordAt(from));
}

std::uint64_t StateHash::result() const {
    keptToRoom();
    std::uint64_t last[kLanes];
    std::memcpy(last, lanes, sizeof last);
    const int held = static_cast<int>(at - pending);
    for (int k = 0; k < held; ++k) last[k % kLanes] = round(last[k % kLanes], pending[k]);
    // The lanes one after the other through the same round, then the length.
    std::uint64_t value = kSeed;
    for (std::uint64_t lane : last) value = round(value, lane);
    value = round(value, words + static_cast<std::uint64_t>(held));
    return spread(value);
}
