// Decimal numbers through the C library, as the browser build reads and writes them, hold to the
// standard library's reading and writing that the desktop build uses: the same texts for the same
// numbers, and the same texts refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/decimal.h"

namespace {

TEST(Decimal, TheCLibraryWritesWhatTheStandardLibraryWrites) {
    const double values[] = {0,     -0.0,  1,      -1,        12,     100,    612,   1000000, 1e15,
                             1e16,  0.1,   -3.5,   1.0 / 3.0, 2.5e-7, 1e-300, 1e300, 123456.789,
                             5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()};
    for (double v : values) {
        const std::string text = engine::writeDecimalWithSnprintf(v);
        EXPECT_EQ(text, engine::writeDecimal(v)) << v;
        const auto back = engine::readDecimal(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, v) << text;
    }
}

TEST(Decimal, TheCLibraryReadsAndRefusesWhatTheStandardLibraryDoes) {
    const char* texts[] = {"12",   "-3.5", ".5",   "5.",   "1e3",  "-0",  "007",  "1E-2", "inf", "",     " 1",
                           "1 ",   "+1",   "0x10", "abc",  "1e",   "1e+", "--1",  "1.2.3", "1e400", "\t2", "3\n"};
    for (const char* t : texts) {
        const auto c = engine::readDecimalWithStrtod(t), std = engine::readDecimal(t);
        EXPECT_EQ(c.has_value(), std.has_value()) << '"' << t << '"';
        if (c && std) EXPECT_EQ(*c, *std) << '"' << t << '"';
    }
}

}  // namespace
