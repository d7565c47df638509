#include "platform/natural_order.h"

#include <gtest/gtest.h>

namespace {

// Each row lists names in the order a file manager shows them.
const std::vector<std::vector<std::string>> kOrders = {
    {"file1", "file2", "file10", "file20", "file100"},
    {"a.txt", "B.txt", "c.txt"},
    {"1", "01", "001", "2"},  // equal values: the shorter run first
    {"a", "a1", "a1b", "ab"}, // fewer runs first; a digit run against text by code point
    {"x-1", "x.1", "x_1"},    // punctuation by code point
    {"file99999999999999999999", "file100000000000000000000"}, // beyond 64-bit numbers
    {"b.txt", "Ä.txt", "ä.txt"}, // case folded; the exact bytes break the tie
    {"A", "a"},
    {"z", "é", "ф", "～", "😀"}, // by code point, not by UTF-16 unit
    {"v1.2.9", "v1.2.10", "v1.10.1"},
};

TEST(NaturalOrder, SortsAsAFileManagerShows)
{
    for (const auto& expected : kOrders) {
        std::vector<std::string> reversed(expected.rbegin(), expected.rend());
        EXPECT_EQ(naturallySorted(reversed), expected);
        for (size_t i = 0; i + 1 < expected.size(); ++i) {
            EXPECT_LT(naturalCompare(expected[i], expected[i + 1]), 0)
                << expected[i] << " / " << expected[i + 1];
            EXPECT_GT(naturalCompare(expected[i + 1], expected[i]), 0);
        }
    }
}

TEST(NaturalOrder, OnlyIdenticalBytesCompareEqual)
{
    EXPECT_EQ(naturalCompare("same", "same"), 0);
    EXPECT_NE(naturalCompare("Same", "same"), 0);
    EXPECT_NE(naturalCompare("7", "07"), 0);
    // Invalid UTF-8 still sorts, and deterministically.
    EXPECT_NE(naturalCompare("\xff", "\xfe"), 0);
    EXPECT_EQ(naturalCompare("\xff", "\xfe"), -naturalCompare("\xfe", "\xff"));
}

} // namespace
