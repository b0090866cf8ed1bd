#include "world/Random.h"

namespace {
// The table is filled by the minimal standard generator, then stirred.
constexpr std::int64_t kMultiplier = 16807;
constexpr std::int64_t kModulus = 2147483647;
constexpr int kSeeded = 31;
constexpr int kDiscarded = 310;
constexpr int kFar = 31;
constexpr int kNear = 3;
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
}  // namespace

Random::Random(unsigned seed) {
    // glibc treats seed 0 as 1 and keeps the seed in a signed 32-bit word.
    std::int64_t word = static_cast<std::int32_t>(seed == 0 ? 1u : seed);
    std::uint32_t r[kSeeded];
    r[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < kSeeded; ++i) {
        // 16807 * word mod (2^31 - 1), by Schrage's method as glibc computes it.
        const std::int64_t hi = word / 127773;
        const std::int64_t lo = word % 127773;
        word = kMultiplier * lo - 2836 * hi;
        if (word < 0) word += kModulus;
        r[i] = static_cast<std::uint32_t>(word);
    }
    // The ring holds r[i - 34 .. i - 1]; start it with the seeded words and their sums.
    for (int i = 0; i < kSeeded; ++i) table[i] = r[i];
    for (int i = kSeeded; i < kTable; ++i) table[i] = table[i - kFar];
    at = 0;
    for (int i = 0; i < kDiscarded; ++i) next();
}

int Random::next() {
    // r[i] = r[i - 31] + r[i - 3] mod 2^32; the ring slot of r[i - 34] takes r[i].
    const std::uint32_t sum = table[(at + kTable - kFar) % kTable] + table[(at + kTable - kNear) % kTable];
    table[at] = sum;
    at = (at + 1) % kTable;
    return static_cast<int>(sum >> 1);
}

bool Random::operator==(const Random& o) const {
    for (int i = 0; i < kTable; ++i)
        if (table[(at + i) % kTable] != o.table[(o.at + i) % kTable]) return false;
    return true;
}

std::uint64_t Random::hash() const {
    std::uint64_t h = kFnvOffset;
    for (int i = 0; i < kTable; ++i) {
        h ^= table[(at + i) % kTable];
        h *= kFnvPrime;
    }
    return h;
}
