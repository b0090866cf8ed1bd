// The game's generator is a value, yet it must give exactly the sequence the C
// library gave the game before: every maze, start and recorded game depends on it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "world/Random.h"

namespace {

TEST(Random, GivesTheCLibrarysSequenceForAnySeed) {
    // 0 and 1 are the same seed to the library; the largest seeds are negative words inside.
    const unsigned seeds[] = {0u, 1u, 2u, 42u, 16807u, 2147483647u, 2147483648u, 4294967295u, 1734271234u};
    constexpr int kDraws = 200000;
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        Random random(seed);
        for (int i = 0; i < kDraws; ++i) ASSERT_EQ(random.next(), std::rand()) << "draw " << i;
    }
    // Many short games' worth of seeds, as the clock gives them.
    std::srand(7);
    for (int n = 0; n < 2000; ++n) {
        const unsigned seed = 1700000000u + static_cast<unsigned>(std::rand());
        std::srand(seed);
        Random random(seed);
        for (int i = 0; i < 400; ++i) ASSERT_EQ(random.next(), std::rand()) << "seed " << seed << " draw " << i;
        std::srand(7 + n);
    }
}

TEST(Random, CopiesGoOnAlikeAndCompareByTheirWholeState) {
    Random a(99);
    for (int i = 0; i < 50; ++i) a.draw();
    Random b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.draw(), b.draw());
    b.next();
    EXPECT_FALSE(a == b);
    EXPECT_NE(a.hash(), b.hash());
    // Draws stay in the game's range whatever the library's.
    for (int i = 0; i < 10000; ++i) {
        const int r = a.draw();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, Random::kRange);
        const int p = a.pick(64);
        ASSERT_GE(p, 0);
        ASSERT_LT(p, 64);
    }
}

}  // namespace
