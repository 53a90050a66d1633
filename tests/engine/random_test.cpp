/*
 * Runs two generators from one seed and a third from another. The equal pair must agree on every
 * draw, the third must differ somewhere, and each value of range(-2, 2), ends included, must turn
 * up.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random.h"

TEST(Random, SameSeedSameNumbersAndRangesHold) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    std::set<long long> seen;
    for (int i = 0; i < 2000; ++i) {
        const double x = a.real(10);
        EXPECT_EQ(x, b.real(10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        if (x != c.real(10)) differs = true;
        const long long r = a.range(-2, 2);
        EXPECT_EQ(r, b.range(-2, 2));
        seen.insert(r);
        const int pick = a.choose({3, 5, 8});
        EXPECT_EQ(pick, b.choose({3, 5, 8}));
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen, (std::set<long long>{-2, -1, 0, 1, 2}));
}
